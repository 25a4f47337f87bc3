// libFuzzer target: any bytes as the address of a download the service
// offers (a map, a patch, the content terms): the file name taken from it is
// empty or at most 200 of [A-Za-z0-9._-] without a leading '.', so it stays
// in the download folder; a map's name keeps a character before its
// extension; the paths built from it end in that name. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "TVNVORN_ContentDownloadDialog.h"
#include "TVNVORN_OptionsNetworkHandler.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string address(reinterpret_cast<const char*>(aData), aSize);
	const std::string name = TVNVORN_SafeDownloadName(address.c_str());
	if (!name.empty())
	{
		if (name.size() > 200 || name[0] == '.')
			std::abort();
		for (const char character : name)
			if (!((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
					|| (character >= '0' && character <= '9') || character == '.' || character == '_' || character == '-'))
				std::abort();
		// The name is the text after the last '/' (up to a NUL), whole.
		const std::string text(address.c_str());
		const size_t slash = text.rfind('/');
		if (name != (slash == std::string::npos ? text : text.substr(slash + 1)))
			std::abort();
	}
	const std::string map = TVNVORN_OptionsScreenHandler::NetworkOptionsHandler::FileNameOfAddress(address.c_str());
	if (!map.empty() && (map != name || map.size() <= 4))
		std::abort();
	const std::string temporary = TVNVORN_ContentDownloadDialog::GetContentDownloadTempPath(address.c_str(), "maps/");
	if (!temporary.empty() && temporary.compare(temporary.size() - name.size() - 4, std::string::npos, name + ".tmp") != 0)
		std::abort();
	return 0;
}
