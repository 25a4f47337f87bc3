// Stand-in until the shader-define code lands in the shaders folder, which
// gives QR_Render::SetQualityDefines its body: the base needs one for its
// table of operations. Weak, so that the real body replaces it; delete this
// file when the shaders folder defines it.
#include "QR_Render.h"

__attribute__((weak)) void QR_Render::SetQualityDefines() {}
