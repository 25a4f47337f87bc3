// The program entry. It grows with the project: for now it starts the
// framework and the renderer without a device (the program opens no window
// yet), compiles and loads the game data (converting ".zadiv" sources
// whose ".ice" is missing or stale), loads the demo mission and its map, and
// reports what it loaded, headless.
//
// The data root is the working folder: the program moves to its own folder
// unless "keepworkdir" is given (`make run` starts it in data/ with it).
#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_Crash.h"
#include "QC_CrashDesktop.h"
#include "QC_Debug.h"
#include "QC_Fatal.h"
#include "QC_ImageFactory.h"
#include "QC_Memory.h"
#include "QC_Str.h"
#include "QF_PackedFile.h"
#include "QN_AdHoc.h"
#include "QN_DNSCache.h"
#include "QN_Message.h"
#include "QN_WinsockNet.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderDummy.h"
#include "QR_RenderFactory.h"
#include "TVNO_ContentArchives.h"
#include "TVNO_GameSetup.h"
#include "TVNO_GetYObject.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
	// The mission that `make run` shows, relative to the data root.
	const char* const locDemoMission = "maps/harbor/harbor.ice";

	// Moves to the program's own folder, where its data lies.
	bool ChangeToProgramFolder(const char* aProgramPath)
	{
		char path[4096];
		ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
		if (length <= 0)
		{
			std::snprintf(path, sizeof(path), "%s", aProgramPath ? aProgramPath : "");
			length = ssize_t(std::strlen(path));
		}
		path[length] = 0;
		char* slash = std::strrchr(path, '/');
		if (!slash)
			return true;
		*slash = 0;
		return chdir(path) == 0;
	}

	void PrintMembers(const char* aTitle, const Ice* aNode)
	{
		u32 count = Ice::GetNumMembers(aNode, true);
		std::printf("  %-24s %u members\n", aTitle, count);
	}

	void PrintDataSummary(const PLCO_DataDirectory& aDirectory)
	{
		std::printf("Game data loaded:\n");
		PrintMembers("directory.ice", aDirectory.GetRootFile());
		PrintMembers("data root", aDirectory.GetDataRoot());
		PrintMembers("general feedback", aDirectory.GetFeedbackData());
		PrintMembers("unit feedback", aDirectory.GetGenericUnitFeedback());
		PrintMembers("spawners", aDirectory.GetSpawnerDefinitions());
		PrintMembers("teams", aDirectory.GetTeams());
		PrintMembers("game modes", aDirectory.GetGameModes());
		PrintMembers("script events", aDirectory.GetGlobalScriptEvents());
	}

	void PrintMapSummary(const PLCO_Map& aMap)
	{
		std::printf("Map of %s:\n", locDemoMission);
		std::printf("  %-24s %d x %d samples, %.0f x %.0f world units\n", "height grid", aMap.GetWidth(), aMap.GetHeight(),
			aMap.GetWorldSizeX(), aMap.GetWorldSizeZ());
		std::printf("  %-24s %.2f\n", "water level", aMap.GetWaterLevel());
		const PLCO_Map::DirectionalLight& sun = aMap.GetDirectionalLight();
		std::printf("  %-24s direction (%.3f, %.3f, %.3f), colour (%.2f, %.2f, %.2f), overbright %.2f\n", "sun",
			sun.myDirection.x, sun.myDirection.y, sun.myDirection.z, sun.myRed, sun.myGreen, sun.myBlue, sun.myOverbrightFactor);
		const float points[][2] = {{0.0f, 0.0f}, {900.0f, 600.0f}, {360.0f, 1200.0f}, {415.5f, 1201.5f}, {1536.0f, 1536.0f}};
		for (const auto& point : points)
			std::printf("  ground at (%6.1f, %6.1f)   %.3f (with objects %.3f, with water %.3f)\n", point[0], point[1],
				aMap.GetGroundY(point[0], point[1], false, false), aMap.GetGroundY(point[0], point[1], false, true),
				aMap.GetGroundY(point[0], point[1], true, true));
		std::printf("  %-24s %d:", "ground materials", aMap.GetMaterialCount());
		for (s32 i = 0; i < aMap.GetMaterialCount(); ++i)
			std::printf(" %08x", aMap.GetMaterialHash(i));
		std::printf("\n  %-24s %d", "hit effects", aMap.GetHitEffectCount());
		std::printf("\n  %-24s %d:", "explosion brushes", aMap.GetExplosionBrushCount());
		for (s32 i = 0; i < aMap.GetExplosionBrushCount(); ++i)
			std::printf(" %s", aMap.GetExplosionBrushName(i));
		std::printf(" (types in %s)", aMap.GetExplosionTypesFile());
		std::printf("\n  %-24s %d\n", "ground objects", aMap.GetGroundObjectCount());
		for (const PLCO_Map::PropGroundObject& prop : aMap.GetPropGroundObjects())
		{
			const QC_Vector3f& at = prop.myObject->GetPosition();
			float top = 0.0f;
			if (!aMap.GetObjectY(at.x, at.z, top))
				top = 0.0f;
			std::printf("    prop %08x at (%.1f, %.1f, %.1f), top %.2f, %d triangles\n", prop.myInstanceId, at.x, at.y, at.z, top,
				prop.myObject->GetTriangleCount());
		}
	}

	// Loads the demo mission as the play mode does, makes its map and shows
	// it; false (reported) when either fails.
	bool ShowDemoMap(const PLCO_DataDirectory& aDirectory)
	{
		if (!TVNO_RoleManager::Create(aDirectory.GetDataRoot()))
		{
			std::fprintf(stderr, "Failed to load the player roles\n");
			return false;
		}
		TVNO_GameSetup settings;
		PLCO_MissionInfo mission(&settings);
		bool okFlag = mission.InitFromData(locDemoMission);
		if (!okFlag)
			std::fprintf(stderr, "Failed to load the mission '%s'\n", locDemoMission);
		else if (!QC_ImageFactory::Create() || !PLCO_Map::Create(mission))
		{
			std::fprintf(stderr, "Failed to make the map of '%s'\n", locDemoMission);
			okFlag = false;
		}
		else
		{
			PrintMapSummary(*PLCO_Map::GetInstance());
			PLCO_Map::Release();
		}
		mission.Clear();
		TVNO_RoleManager::Destroy();
		return okFlag;
	}

	// The renderer: without a window there is no device, so the renderer
	// without a device (type 0) is made through the factory and
	// initialised; everything loads through it as through a device.
	bool CreateRenderer()
	{
		QR_RenderDummy::Register();
		QR_ModelEmitterHook::Install();
		QR_ModelItemDrawer::Install();
		if (!QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_NO_DEVICE))
			return false;
		QR_RenderSettings settings;
		// The optional meshes of the models (windows, details) follow the
		// graphics options of the options file; without one, the defaults.
		PLCO_GameOptions options;
		if (!options.Load())
			QC_LOG("No options file read; the graphics options are the defaults");
		settings.myRenderWindows = options.myDisplayWindowsMesh.myValue;
		settings.myRenderDetails = options.myDisplayDetailMesh.myValue;
		if (!QR_Render::ourRenderer->Init(settings))
			return false;
		QC_LOG("Renderer without a device created");
		const QR_RenderSettings& current = QR_Render::ourRenderer->mySettings;
		QC_LOG("Optional meshes: windows %s, details %s", current.myRenderWindows ? "on" : "off",
			current.myRenderDetails ? "on" : "off");
		return true;
	}

	// The start-up steps that need their own shutdown; false on a failure
	// that ends the program (already reported).
	bool Run()
	{
		QC_Str<char> debugLogName;
		if (!PLCO_Directory::SetUpDiagnosticsFolder(debugLogName))
			std::fprintf(stderr, "The user folder could not be prepared\n");
		if (!QC_Debug::Init(QC_CommandLine::IsPresent("debug") ? debugLogName.GetText() : nullptr))
		{
			std::fprintf(stderr, "The debug log could not be started\n");
			return false;
		}
		if (QC_CommandLine::IsPresent("debug"))
			std::printf("Debug log: %s\n", debugLogName.GetText());

		// The network: started (where the window would be made), the
		// machine's network report to the log, the rest of the set-up.
		if (!QN_WinsockNet::Create())
			QC_LOG("The network could not be started; going on without it");
		QC_Debug::Divizizar(QN_WinsockNet::BuildNetworkReport());
		QN_WinsockNet::PostInitialize();
		QN_DNSCache::Create();
		QN_AdHoc::Load();
		QN_Message::SetCompression(true);
		QN_Message::SetTypeChecking(false);

		if (!CreateRenderer())
		{
			std::fprintf(stderr, "The renderer could not be created\n");
			return false;
		}

		ZadivToIce::Install();
		if (!TVNO_ContentArchives::MountContentArchives())
			QC_LOG("No content archives mounted; reading loose files");

		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		if (!directory)
		{
			std::fprintf(stderr, "Failed to load directory file 'directory.ice'\n");
			return false;
		}
		PrintDataSummary(*directory);
		return ShowDemoMap(*directory);
	}
}

int main(int aArgCount, char** aArgs)
{
	std::printf("Torvane tvn %s (built %s %s, 64-bit Linux)\n", TVN_VERSION, __DATE__, __TIME__);
	// Without arguments the options come from "tvncmdline.txt" in the
	// working folder, then in the user folder.
	PLCO_Directory::SetProductNames();
	QC_Str<char> userFolder;
	if (!PLCO_Directory::GetDocumentsPath(userFolder, nullptr))
		userFolder.Clear();
	if (!QC_CommandLine::ParseArguments(aArgCount, aArgs, userFolder.IsEmpty() ? nullptr : userFolder.GetText()))
	{
		std::fprintf(stderr, "The options could not be read\n");
		return -1;
	}
	QC_CommandLine::PrintSwitches();
	// The crash handler is in place since before main; settle how it ends.
	if (QC_CommandLine::IsPresent("noboom"))
	{
		QC_LOG("Disabling BOOOM box.");
		QC_SetNoCrashBoxFlag(true);
	}
	QC_SetFaultReporterDisabledFlag(false);
	QC_SetCrashCallback(RestoreDesktopOnCrash_PC);
	if (!QC_CommandLine::IsPresent("notempmem"))
		QC_EnableTempMemory();
	if (!QC_CommandLine::IsPresent("keepworkdir") && !ChangeToProgramFolder(aArgs[0]))
		std::fprintf(stderr, "Could not move to the program's folder\n");

	bool runFlag = Run();

	QN_AdHoc::Unload();
	QN_DNSCache::Destroy();
	QN_WinsockNet::Destroy();

	PLCO_DataDirectory::Destroy();
	QR_Render::DestroyRenderer();
	QC_ImageFactory::Destroy();
	ZadivToIce::Uninstall();
	QF_PackedFile::Unmount(nullptr);
	QC_Debug::Shutdown();
	QC_CommandLine::Destroy();
	return runFlag ? 0 : -1;
}
