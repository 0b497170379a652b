#pragma once
// The move sound, one owned by the application object (application.h). LoadMoveSound runs once at
// start-up, before any engine thread runs, and the data are only read afterwards, so PlayMoveSound
// needs no lock. PlayMoveSound may be called from the user-interface thread and from the engine
// thread; it returns when the sound has finished.

#include <cstdint>
#include <string>
#include <vector>

class TMoveSound {
  public:
    // Loads the WAVE file of the program's resources; on failure MoveSoundData stays empty and no
    // sound is played.
    bool LoadMoveSound(const std::string& path);
    // Plays the sound when `soundOn` (SoundOn of the shell) and the data are present; blocks while it
    // plays.
    void PlayMoveSound(bool soundOn) const;

    std::vector<std::uint8_t> MoveSoundData;
};
