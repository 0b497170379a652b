#include "gif/gif_image_settings.h"

// One for the process, not per image: the screen's depth is the program's, read once at start.
bool GIFPaletteDisplay = false;

bool DitherApplies(std::uint16_t drawOptions) {
    return (drawOptions & goDither) && (!(drawOptions & goAutoDither) || GIFPaletteDisplay);
}
