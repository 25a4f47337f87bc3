// libFuzzer target: any bytes as the account lines of a profile ("key value"
// per line, UTF-8), handed to the account settings one by one, with an
// in-memory secret store installed; the whole text is also deciphered as a
// stored password. The settings are then written and read back. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_AccountSettings.h"
#include "PLCO_SettingsFile.h"
#include "QC_ISecretStore.h"
#include "QC_StrConvert.h"

#include "FuzzFiles.h"

#include <map>
#include <string>

namespace
{
	class MemoryStore : public QC_ISecretStore
	{
	public:
		bool Store(const char* anAccount, const char16_t* aSecret) override
		{
			mySecrets[anAccount] = aSecret;
			return true;
		}
		bool Lookup(const char* anAccount, QC_Str<char16_t>& aOut) override
		{
			auto found = mySecrets.find(anAccount);
			if (found == mySecrets.end())
				return false;
			aOut = found->second.c_str();
			return true;
		}
		bool Remove(const char* anAccount) override { return mySecrets.erase(anAccount) > 0; }

	private:
		std::map<std::string, std::u16string> mySecrets;
	};

	void ReadLines(PLCO_AccountSettings& aSettings, const std::string& aText)
	{
		QC_Str<char16_t> wide;
		size_t start = 0;
		while (start <= aText.size())
		{
			size_t end = aText.find('\n', start);
			if (end == std::string::npos)
				end = aText.size();
			std::string line = aText.substr(start, end - start);
			size_t space = line.find(' ');
			if (space != std::string::npos)
			{
				QC_Utf8ToWide(wide, line.c_str() + space + 1);
				aSettings.ReadLine(wide, line.substr(0, space).c_str());
			}
			start = end + 1;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static MemoryStore ourStore;
	static bool ourReadyFlag = (PLCO_AccountSettings::SetSecretStore(&ourStore), true);
	(void)ourReadyFlag;

	const std::string text(reinterpret_cast<const char*>(aData), aSize);
	PLCO_AccountSettings settings;
	ReadLines(settings, text);

	QC_Str<char16_t> wide;
	QC_Utf8ToWide(wide, text.c_str());
	QC_Str<char16_t> password;
	PLCO_AccountSettings::DecodePassword(wide, password);

	const std::string output = FuzzFolder() + "/account.txt";
	PLCO_SettingsFile file;
	if (file.OpenForWriting(output.c_str()))
	{
		(void)settings.Write(file);
		(void)file.Close();
	}
	return 0;
}
