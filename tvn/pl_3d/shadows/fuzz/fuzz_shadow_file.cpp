// libFuzzer target: a shadow file's bytes read into a template (and released),
// as if the file layer had opened them. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TV3D_ShadowManager.h"
#include "TV3D_ShadowTemplate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize > 0xFFFFFFFFu)
		return 0;
	// A manager for the blob sections' buckets (no renderer: no surfaces).
	(void)TV3D_ShadowManager::Create("", "", "");
	if (TV3D_ShadowTemplate* shadow = TV3D_ShadowTemplate::Read("fuzz.sdw", aData, u32(aSize), 0, "fuzz.qrb"))
		shadow->Release();
	// Released, a template takes its companion with it: none may be left.
	if (TV3D_ShadowTemplate::GetFirst() || TV3D_ShadowManager::ourTemplateMemory != 0)
		__builtin_trap();
	TV3D_ShadowManager::Destroy();
	return 0;
}
