#pragma once

class MessageHost;
class UserDataRepository;

// Tells the user when their changes stop reaching the disk: one transient message when a save
// fails, not repeated while saves keep failing (each change still tries again), and shown
// anew if saving fails again after it had recovered. The values in memory stay as they are.
// The message host must outlive the repository's saves or be destroyed first.
void reportSaveFailures(UserDataRepository &repository, MessageHost &messages);
