/*
 * Sets up the renderer from the window's size and the profile's mesh options. The remaining setup,
 * fullscreen and mod steps only report success.
 */
#include "PL_App.h"

#include "PL3D_Render_StandIn.h"
#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "QC_Debug.h"
#include "QR_Error.h"
#include "QR_Render.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"

bool PL_App::SetupGraphics()
{
	// A renderer object left from an earlier call is used again.
	if (!myRender)
		myRender = std::make_unique<PL3D_Render_StandIn>();
	const TVN_WindowState& window = GetWindowState_PC();
	QR_RenderSettings settings;
	settings.myWidth = window.myWidth;
	settings.myHeight = window.myHeight;
	settings.myFullscreen = false;
	settings.myVSync = false;
	// A null window selects the headless device, as the log line below tells.
	settings.myWindowHandle = myWindow;
	// The optional meshes of the models (windows, details) follow the
	// graphics options of the profile's options file (its defaults without
	// one).
	const PLCO_GameOptions& options = myProfiles->GetGameOptions();
	settings.myRenderWindows = options.myDisplayWindowsMesh.myValue;
	settings.myRenderDetails = options.myDisplayDetailMesh.myValue;
	if (!myRender->CreateEngine(Ice::GetMember(myRoot, "myRenderFiles", Ice::FAIL_SILENT), settings,
			Ice::GetMemberValue(myRoot, "myFont", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myFontDefinition", Ice::FAIL_SILENT)))
	{
		QC_ERROR("PL3D::CreateEngine() failed.");
		// The renderer's last error is turned into a start-up code, so the failure path can tell
		// the causes apart.
		return PrivFail(TVN_StartupCode::FromRendererError(QR_Error::GetLastError()));
	}
	// Set only once the engine exists; RenderFrame draws nothing before that.
	myRendererFlag = true;
	QC_LOG("Renderer set up: %d x %d %s", settings.myWidth, settings.myHeight, myWindow ? "in the window" : "headless");
	// Read back from the renderer, so the log shows the settings it holds and not the ones asked
	// for.
	const QR_RenderSettings& current = QR_Render::ourRenderer->mySettings;
	QC_LOG("Optional meshes: windows %s, details %s", current.myRenderWindows ? "on" : "off",
		current.myRenderDetails ? "on" : "off");
	return true;
}

bool PL_App::SetupSound()
{
	return true;
}

bool PL_App::InitInitialGuis()
{
	return true;
}

bool PL_App::InitIngameGui()
{
	return true;
}

bool PL_App::StartGlobalGui(const char* /*aGuiName*/, const char* /*aSubScreenName*/)
{
	return true;
}

bool PL_App::SetupSaveGames()
{
	return true;
}

bool PL_App::SetupMaps()
{
	return true;
}

bool PL_App::ToggleFullscreen(char* anOutput)
{
	// Clears the argument text, so the console command gives an empty reply.
	anOutput[0] = 0;
	return true;
}

bool PL_App::ReloadForMod(bool /*aFlag*/)
{
	return true;
}

bool PL_App::ChangeMod(u32 /*aModId*/, bool /*aFlag*/)
{
	return true;
}
