// The two line-level preprocessors of surface files, working on the line
// list of QR_Surface::Load (one trimmed line per entry).
//
// Define conditionals "@ifdef X", "@ifndef X", "@else", "@endif" keep or drop
// lines of the whole file by QR_Surface::IsDefined. Light-type conditionals
// "$if(...)" and "$ifnot(...)", followed by a line's rest or by a "{ }"
// block, give one pass block separate variants for the light types "DIR",
// "PNT" and "PRJ".
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QR_Surface;

// 1 when no conditional is left, 0 when one was resolved, -1 on a malformed
// one (unknown "@if..." directive, missing "@endif").
[[nodiscard]] s32 QR_SurfaceResolveConditional(std::vector<std::string>& aLines, const QR_Surface* aSurface);
// Resolves every conditional, then deletes the emptied lines; false on a
// malformed conditional.
[[nodiscard]] bool QR_SurfacePreprocess(std::vector<std::string>& aLines, const QR_Surface* aSurface);
// Sets the marks of the light types that "$if" lines name (never clears);
// aCountOut receives the number of set marks.
void QR_SurfaceFindLightTypes(const std::vector<std::string>& aLines, u8 aMarks[3], s32& aCountOut);
// The lines for one light type ("" for the pass's base version).
void QR_SurfaceFilterLightType(const char* aType, const std::vector<std::string>& aLines,
	std::vector<std::string>& aLinesOut);
