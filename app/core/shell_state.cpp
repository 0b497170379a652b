/*
 * Builds the four default piece-picture paths below appDir, in pc order.
 */
#include "app/core/shell_state.h"

std::array<std::string, 4> DefaultPiecePictures(const std::string& appDir) {
    return {appDir + "Pics/default/bk.bmp", appDir + "Pics/default/bs.bmp", appDir + "Pics/default/ws.bmp",
            appDir + "Pics/default/wk.bmp"};
}
