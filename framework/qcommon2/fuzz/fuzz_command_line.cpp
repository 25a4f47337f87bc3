// libFuzzer target: any bytes as the program's command line. The first byte
// chooses the way in: one text (NUL ends it), the program's arguments (split
// at NUL bytes) or the lines of "tvncmdline.txt" in the user folder. Every
// switch is then asked for by name and walked. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "QC_CommandLine.h"

#include "FuzzFiles.h"

#include <string>
#include <vector>

namespace
{
	const char* const ourNames[] = {"debuglog", "width", "height", "keepworkdir", "quickrecharge", "mod", "", "x"};

	void AskEverything()
	{
		char value[64];
		s32 number = 0;
		f32 decimal = 0.0f;
		for (const char* name : ourNames)
		{
			(void)QC_CommandLine::IsPresent(name);
			(void)QC_CommandLine::GetStringValue(name, value, sizeof(value));
			(void)QC_CommandLine::GetStringValue(name, value, 1);
			(void)QC_CommandLine::GetIntValue(name, number);
			(void)QC_CommandLine::GetFloatValue(name, decimal);
		}
		char name[16];
		bool hasValueFlag = false;
		for (u32 i = 0; i < QC_CommandLine::GetSwitchCount() + 1; ++i)
			(void)QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag);
		(void)QC_CommandLine::AddQuickRecharge();
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize == 0)
		return 0;
	const std::string rest(reinterpret_cast<const char*>(aData) + 1, aSize - 1);
	switch (aData[0] % 3)
	{
		case 0:
			(void)QC_CommandLine::Parse(rest.c_str());
			break;
		case 1:
		{
			std::vector<std::string> arguments(1, "tvn");
			size_t start = 0;
			for (size_t end; (end = rest.find('\0', start)) != std::string::npos; start = end + 1)
				arguments.push_back(rest.substr(start, end - start));
			arguments.push_back(rest.substr(start));
			std::vector<const char*> pointers;
			for (const std::string& argument : arguments)
				pointers.push_back(argument.c_str());
			(void)QC_CommandLine::ParseArguments(s32(pointers.size()), pointers.data(), FuzzFolder().c_str());
			break;
		}
		default:
		{
			const char* const program[] = {"tvn"};
			if (FuzzWriteInput(FuzzFolder() + "/tvncmdline.txt", aData + 1, aSize - 1))
				(void)QC_CommandLine::ParseArguments(1, program, FuzzFolder().c_str());
			break;
		}
	}
	AskEverything();
	QC_CommandLine::Destroy();
	return 0;
}
