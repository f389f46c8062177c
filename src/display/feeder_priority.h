#pragma once
// The threads that feed the sound device ask for the most the system gives
// an ordinary user, so the sound holds while other work fills every core at
// a better nice level than the program's. SDL asks for time-critical
// priority for both itself (Windows: THREAD_PRIORITY_TIME_CRITICAL, and
// MMCSS "Pro Audio" for its WASAPI thread; Linux: nice -20, else
// RealtimeKit's best nice level over D-Bus), but on Linux only through a
// session bus. This asks RealtimeKit on the system bus, which a desktop runs
// and which needs no session: real-time scheduling for the device's thread,
// which only copies out of the ring, and RealtimeKit's best nice level for
// the render-ahead worker, whose bursts of rendering are better not run at
// real-time priority. Refused or without RealtimeKit, nothing changes and
// nothing is said: the ring then carries the sound alone.

enum class FeederRole {
    copies,   // the device's callback thread: real-time where granted, else the best nice level
    renders,  // the render-ahead worker: the best nice level
};

// The calling thread's id as the system names it (Linux: its tid); 0 where
// the host has no use for it.
long feeder_thread_id();
// Asks for `role`'s priority for thread `thread` (an id from
// feeder_thread_id, of this process). May block for a D-Bus round trip, at
// most half a second; call it where nothing waits for sound.
void raise_feeder_priority(long thread, FeederRole role);
