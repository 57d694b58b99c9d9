#pragma once
// What a round may need after its first frame (dialog pictures, the number font, the net's
// particles, the sound effects, the product list): read while the loading bar runs, so no frame of play waits
// on the package or the disk.
namespace roundpreload {

/// Registers the round's later pictures (decoded by the loading scene with the rest) and reads its
/// fonts, particle definitions and product list. Missing files are skipped quietly: whoever uses
/// one later logs it as before.
void readAhead();

} // namespace roundpreload
