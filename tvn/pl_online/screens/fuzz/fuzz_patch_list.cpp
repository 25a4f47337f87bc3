// libFuzzer target: any bytes as the patch list the patch download dialog
// fetches, read for two languages and versions as the dialog reads it. Each
// candidate's address has no blank at its end and at most 256 characters,
// and a digest is empty or 48 upper-case hex digits. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_ContentDownloadDialog.h"

#include <cctype>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string list(reinterpret_cast<const char*>(aData), aSize);
	for (const auto& [language, version] : {std::pair<const char*, u32>{"EN", 134}, {"DE", 0}})
		for (const TVNVORN_ContentDownloadDialog::Candidate& candidate :
			TVNVORN_ContentDownloadDialog::FindPatches(list, language, version))
		{
			if (candidate.myAddress.size() > 256 || (!candidate.myAddress.empty() && u8(candidate.myAddress.back()) <= 32))
				std::abort();
			if (!candidate.myDigest.empty() && candidate.myDigest.size() != 48)
				std::abort();
			for (const char digit : candidate.myDigest)
				if (!std::isxdigit(static_cast<unsigned char>(digit)) || std::islower(static_cast<unsigned char>(digit)))
					std::abort();
		}
	return 0;
}
