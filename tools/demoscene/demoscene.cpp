// demoscene: the demo scene harness. Loads the demo content of a data folder
// through the real renderer, GUI, sound engine and physics world, steps it at
// a fixed step for a fixed number of steps and writes the chosen frames as
// PNG files (the renderer's screen capture), the post-mix tap as a WAV file,
// the sound starts and the debris's resting places (DS_Scene.h).
//
//   demoscene [-device gl|none] [-width W] [-height H] [-steps N]
//             [-frames S,S,...] -data <data folder> -out <output folder>
//
// -device none runs on the renderer without a device and writes no picture.
// Prints the files it wrote, one a line.
#include "DS_Scene.h"

#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
	// The engine's log and error lines on standard error.
	class DS_LogToStandardError : public QC_DebugListener
	{
	public:
		void DebugMessage(const char* aText) override { std::fprintf(stderr, "log: %s\n", aText); }
		void Close() override {}
		void Flush() override {}
	};

	std::string DS_StringOption(const char* aName, const char* aDefault)
	{
		char value[1024];
		if (QC_CommandLine::GetStringValue(aName, value, sizeof(value)))
			return value;
		return aDefault;
	}

	bool DS_ReadOptions(DS_SceneOptions& anOptions, std::string& aDataFolder)
	{
		const std::string device = DS_StringOption("device", "gl");
		if (device != "gl" && device != "none")
			return false;
		anOptions.myDeviceFlag = device == "gl";
		(void)QC_CommandLine::GetIntValue("width", anOptions.myWidth);
		(void)QC_CommandLine::GetIntValue("height", anOptions.myHeight);
		(void)QC_CommandLine::GetIntValue("steps", anOptions.myStepCount);
		const std::string frames = DS_StringOption("frames", "30,119");
		for (const char* at = frames.c_str(); *at;)
		{
			char* end = nullptr;
			const long step = std::strtol(at, &end, 10);
			if (end == at)
				return false;
			anOptions.myCapturedSteps.push_back(s32(step));
			at = *end == ',' ? end + 1 : end;
		}
		aDataFolder = DS_StringOption("data", "");
		anOptions.myOutFolder = DS_StringOption("out", "");
		return !aDataFolder.empty() && !anOptions.myOutFolder.empty() && anOptions.myWidth > 0 && anOptions.myHeight > 0
			&& anOptions.myStepCount > 0;
	}
}

int main(int anArgumentCount, char** someArguments)
{
	DS_SceneOptions options;
	std::string dataFolder;
	if (!QC_CommandLine::ParseArguments(anArgumentCount, someArguments, nullptr) || !DS_ReadOptions(options, dataFolder))
	{
		std::fprintf(stderr, "usage: demoscene [-device gl|none] [-width W] [-height H] [-steps N] [-frames S,S,...] "
							 "-data <data folder> -out <output folder>\n");
		return 1;
	}
	options.myOutFolder = std::filesystem::absolute(options.myOutFolder).string();
	std::error_code error;
	std::filesystem::current_path(dataFolder, error);
	if (error)
	{
		std::fprintf(stderr, "demoscene: cannot enter the data folder '%s'\n", dataFolder.c_str());
		return 1;
	}
	static DS_LogToStandardError log;
	(void)QC_Debug::AddDebugListener(&log);
	(void)QC_Debug::AddErrorListener(&log);
	ZadivToIce::Install();
	int result = 0;
	{
		DS_Scene scene;
		if (!scene.Open(options))
			result = 2;
		while (result == 0 && scene.GetStepIndex() < options.myStepCount)
			if (!scene.Step())
				result = 2;
		if (result == 0 && !scene.Finish())
			result = 2;
		for (const std::string& file : scene.myWrittenFiles)
			std::printf("%s\n", file.c_str());
		scene.Close();
	}
	ZadivToIce::Uninstall();
	return result;
}
