// libFuzzer target: any bytes as a Zadiv source file, compiled in a folder
// that holds the game's type files ("types/*.zadiv", so that the data files'
// INCLUDE lines find them): once strictly and once with everything undeclared
// ignored; the instances of what compiled are then walked. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "EverythingIgnorer.h"
#include "ZadivCompiler.h"
#include "ZadivNameSpace.h"
#include "ZadivType.h"

#include "FuzzFiles.h"

#include <cstring>
#include <filesystem>
#include <string>

#ifndef TVN_FUZZ_ZADIV_TYPES
#error "TVN_FUZZ_ZADIV_TYPES names the folder of the type files"
#endif

namespace
{
	void Walk(ZadivType* anInstance, s32 aDepth, s32& aLeft)
	{
		if (!anInstance || --aLeft < 0 || aDepth > 64)
			return;
		const char* value = anInstance->GetValue();
		volatile size_t length = value ? std::strlen(value) : 0;
		(void)length;
		(void)anInstance->GetValueInt();
		for (s32 i = 0; i < anInstance->GetNumMembers() && i < 64; ++i)
			Walk(anInstance->GetMemberAtIndex(i), aDepth + 1, aLeft);
	}

	void Compile(ZadivInstanceIgnorer* anIgnorer)
	{
		ZadivNameSpace nameSpace;
		if (!ZadivCompiler::Compile(nameSpace, "input.zadiv", anIgnorer))
			return;
		s32 left = 4096;
		for (s32 i = 0; i < nameSpace.GetNumInstances(); ++i)
			Walk(nameSpace.GetInstanceAtIndex(i), 0, left);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static bool ourReadyFlag = [] {
		std::error_code error;
		std::filesystem::copy(TVN_FUZZ_ZADIV_TYPES, FuzzFolder() + "/types",
			std::filesystem::copy_options::overwrite_existing, error);
		return !error;
	}();
	FuzzWorkingFolder folder;
	if (!ourReadyFlag || !folder.IsChanged() || !FuzzWriteInput("input.zadiv", aData, aSize))
		return 0;

	Compile(nullptr);
	EverythingIgnorer ignorer;
	Compile(&ignorer);
	return 0;
}
