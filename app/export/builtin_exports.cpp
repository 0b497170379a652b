/*
 * Both exports check the caller's board and copy it into a TBoard, then run the built-in engine
 * for the session's current variant inside WithInstalledApplication. The result starts as
 * EngineBadArguments and is overwritten only when the checks pass and an application is installed.
 */
#include "app/export/builtin_exports.h"

#include "app/core/application.h"
#include "rules/search.h"
#include "rules/variant_traits.h"

namespace {
bool ReadBoard(const signed char* in, int side, TGameType variant, TBoard& b) {
    if (!in || (side != 0 && side != 1)) return false;
    const int squares = SquaresOf(variant);
    // Only the variant's squares are read, in[n - 1] into b[n]; for example, an 8x8 variant reads
    // in[0..31] into b[1..32].
    for (int n = 1; n <= squares; ++n) {
        if (in[n - 1] < -2 || in[n - 1] > 2) return false;
        b[n] = in[n - 1];
    }
    return true;
}
} // namespace

extern "C" __attribute__((visibility("default"))) short count(int side, const signed char* board, int ply,
                                                              int countFlag) {
    short result = EngineBadArguments;
    WithInstalledApplication([&](TApplication& app) {
        const TGameType variant = app.Session().CurrentVariant();
        TBoard b;
        if (ReadBoard(board, side, variant, b))
            result = app.Engines().BuiltinEngine().Count(side, b, ply, countFlag, variant);
    });
    return result;
}

extern "C" __attribute__((visibility("default"))) short
analysis(const signed char* board, int alpha, int beta, int ply, int depth, int side, int countFlag) {
    short result = EngineBadArguments;
    WithInstalledApplication([&](TApplication& app) {
        const TGameType variant = app.Session().CurrentVariant();
        TBoard b;
        // A failed check returns from the lambda only, so result keeps EngineBadArguments.
        if (!ReadBoard(board, side, variant, b) || ply < 1 || ply >= MaxSearchPly || depth >= MaxSearchPly ||
            alpha < -32767 || alpha > 32767 || beta < -32767 || beta > 32767)
            return;
        result = app.Engines().BuiltinEngine().Analysis(b, alpha, beta, ply, depth, side, countFlag, variant);
    });
    return result;
}
