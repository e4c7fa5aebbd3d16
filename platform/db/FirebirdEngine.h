#pragma once
// The embedded Firebird engine of the program: its own engine root and a lock
// folder shared by every process and user of the machine, handed to the
// client library through its environment variables (FIREBIRD,
// FIREBIRD_LOCK).
//
// The root holds a firebird.conf whose server mode lets several processes
// open one database file side by side (the local modes: a second program, a
// second user of a shared installation). Every process that opens a database
// file must use the same lock folder, whoever runs it, or the file is
// corrupted: so the folder is fixed (under /tmp, whatever TMPDIR says) and its
// lock files can be opened by every user.

#include <QString>

namespace Db {

// Makes the engine root and the lock folder and sets the environment. Call it
// first thing in main(), before the client library is used and before any
// thread starts. Returns an empty text, or why a folder could not be made
// (the variables are set all the same, so the engine reports the failure on
// connect instead of opening a file with another configuration).
QString setUpFirebirdEngine();

// The lock folder shared by every process and user ("/tmp/tervani-firebird").
QString firebirdLockFolder();

// The engine's server mode written into the root's firebird.conf.
inline constexpr char kFirebirdServerMode[] = "SuperClassic";

// The client library traps SIGINT and SIGTERM and shuts the engine down
// beneath the program. After this call it no longer does: the program handles
// both signals itself and closes its connections on the way out.
void keepFirebirdRunningOnSignals();

} // namespace Db
