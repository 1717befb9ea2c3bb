#pragma once

// The 5 x 7 capital font of the plot: seven rows of five characters, '#'
// for ink, or null for characters it does not have.
const char* const* GlyphRows(char c);
