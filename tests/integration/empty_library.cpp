// A shared library with nothing in it, put where a real one is looked for.
