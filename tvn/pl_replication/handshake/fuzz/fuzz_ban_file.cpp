// libFuzzer target: any bytes as a ban file's text, then the entries tested
// against addresses and written back as file lines; every line written must
// read back as exactly one entry. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_Str.h"
#include "TVNR_BanList.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	TVNR_BanList list("/nonexistent/banlist.txt");
	(void)list.ReadFromText(reinterpret_cast<const char*>(aData), u32(aSize));
	for (const char* address : {"0.0.0.0", "1.2.3.4", "127.0.0.1", "255.255.255.255", "10.20.30.40"})
		(void)list.IsAllowed(address);
	// The input's first bytes as a player name and reason.
	std::u16string name;
	for (size_t i = 0; i < aSize && i < 40; ++i)
		name.push_back(char16_t(aData[i]));
	std::string reason(reinterpret_cast<const char*>(aData), aSize < 60 ? aSize : 60);
	reason = reason.c_str();
	TVNR_BanList::IPRange entry;
	if (entry.SetFromText("1.2.3.4"))
	{
		QC_Str<char> line;
		TVNR_BanList::MakeFileLine(line, entry, "20240101_09h05m", name.c_str(), reason.c_str());
		TVNR_BanList reread("/nonexistent/banlist.txt");
		if (reread.ReadFromText(line.GetText(), line.GetLength()) != 1)
			__builtin_trap();
	}
	return 0;
}
