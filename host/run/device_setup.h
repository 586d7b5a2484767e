// What a full-screen run's device setup ends in, and the messages for why it
// could not be set up.
#pragma once

// The outcome of `VSaver::createDevice`.
enum class DeviceOutcome {
    Ready,
    Failed,            // `errorCode` says why
    NeedsPixelShader2, // the display cannot run the planet's programs
};

// The text shown for a failed device setup's `errorCode`; null when the failing
// step has already shown its own message.
const char* deviceErrorMessage(int code);

// Tells the user that the display lacks Pixel Shader 2.0, opens the answers
// page and ends the process.
[[noreturn]] void endForMissingPixelShader2();
