#pragma once
// The three commands that end, rebuild or multiply the running program: shutdown ("E&xit" and
// closing the main window), "&Reset" and "R&un another ...".

namespace startup {

inline constexpr const char* kCannotStartCopy = "The program could not be started again.";

// Closes the colour and measurement windows, writes the default settings file to the start
// directory, frees this copy's instance slot and ends the process.
void Shutdown();

// Stops any capture, detects the hardware again and rebuilds the model's tables, the capture
// buffer and the windows in place. While a capture loop runs, only the stop request is made at
// once: the rest waits until the loop has ended, so the buffer is never replaced under it.
void menureset_Click();

// True between a "&Reset" and the end of its rebuild.
bool ResetPending();

// Starts one more copy of the program by its absolute path, with no arguments.
void runprogram_Click();

} // namespace startup
