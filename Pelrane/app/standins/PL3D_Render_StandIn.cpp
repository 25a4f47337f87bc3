/*
 * Draws frames through the shared QR_Render::ourRenderer, which CreateEngine has to set up first;
 * changing settings, drawing and taking screenshots return early while it is null. The device gets
 * a windowed copy of the settings, while the full-screen wish is kept in myFullscreenFlag and
 * carried out by placing the window. The backdrop pointer is shared with PL3D_Backdrop through
 * ourRenderSlot, and Render reads it afresh each frame.
 */
#include "PL3D_Render_StandIn.h"

#include "PL3D_BinkMovieBackdrop.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "PL_App.h"
#include "QC_Ascii.h"
#include "PL_WindowPlacement.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QR_Error.h"
#include "QR_ModelEmitterHook.h"
#include "QR_ModelItemDrawer.h"
#include "QR_Render.h"
#include "QR_RenderD3D.h"
#include "QR_RenderD3D10.h"
#include "QR_RenderFactory.h"

#include <cstring>

PL3D_Render_StandIn::PL3D_Render_StandIn()
{
	ourInstance = this;
	// The slot holds the address of the member, not its value, so it stays right when SetBackdrop
	// changes the pointer.
	PL3D_Backdrop::ourRenderSlot = &myBackdrop;
}

PL3D_Render_StandIn::~PL3D_Render_StandIn()
{
	// Both pointers are cleared only while they still refer to this object, so a layer constructed
	// later keeps its registration.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (PL3D_Backdrop::ourRenderSlot == &myBackdrop)
		PL3D_Backdrop::ourRenderSlot = nullptr;
}

bool PL3D_Render_StandIn::CreateEngine(const Ice* /*aRenderFiles*/, const QR_RenderSettings& aSettings,
	const char* /*aFont*/, const char* /*aFontDefinition*/)
{
	QR_RenderD3D10::ourContext = nullptr;
	QR_RenderD3D10::Register();
	QR_ModelEmitterHook::Install();
	QR_ModelItemDrawer::Install();
	if (!QR_RenderFactory::CreateRenderer(nullptr, QR_RENDERER_D3D10))
	{
		QC_ERROR("The renderer could not be created: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	QR_RenderSettings settings = aSettings;
	settings.myFullscreen = false;
	myFullscreenFlag = aSettings.myFullscreen;
	if (!QR_Render::ourRenderer->Init(settings))
	{
		QC_ERROR("The renderer could not be set up: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	return true;
}

bool PL3D_Render_StandIn::ChangeSettings(const QR_RenderSettings& aSettings)
{
	if (!QR_Render::ourRenderer)
		return false;
	QR_RenderSettings settings = aSettings;
	settings.myFullscreen = false;
	if (!QR_Render::ourRenderer->Update(settings))
	{
		QC_ERROR("The renderer refused the new settings: %d %s", QR_Error::GetLastError(), QR_Error::GetErrorDetails());
		return false;
	}
	// Taken over only after Update succeeds: a refusal leaves IsFullscreen on the old mode and the
	// window where it was. Apply below reads the new value.
	myFullscreenFlag = aSettings.myFullscreen;
	PL_WindowPlacement::Apply(QR_RenderD3D::ourWindows, aSettings.myWindowHandle, aSettings.myWidth, aSettings.myHeight,
		myFullscreenFlag, QC_CommandLine::IsPresent("borderlesswindow"));
	return true;
}

void PL3D_Render_StandIn::Render(bool anEventOkFlag)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	// When the scene cannot begin, the whole frame is skipped, including the GUI flush and
	// EndScene.
	if (render->BeginScene())
	{
		// The backdrop draws itself over the whole screen, without a clear.
		if (anEventOkFlag && myBackdrop)
			myBackdrop->Render();
		else
			render->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, ourClearColor, 1.0f, 0);
		// Flushed after the backdrop or the clear, so that the GUI lies on top of either.
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			drawer->Flush();
		render->EndScene();
	}
}

PL3D_Backdrop* PL3D_Render_StandIn::SetBackdrop(const char* aMovieFile, const char* aSubtitleFile)
{
	// The backdrop held belongs to the state that set it: it is not deleted
	// here (its owner's deletion would be a second one).
	myBackdrop = nullptr;
	const size_t length = aMovieFile ? std::strlen(aMovieFile) : 0;
	// The length test comes first because a null or short name would make the subtraction wrap.
	// "a.bik" has length 5 and is compared from index 1; a bare ".bik" has length 4 and is
	// refused.
	if (length <= 4 || QC_CompareNoCase(aMovieFile + length - 4, ".bik") != 0)
		return nullptr;
	bool subtitlesFlag = true;
	f32 volume = 1.0f;
	const PL_App* app = PL_App::GetInstance();
	if (PLCO_ProfileManager* profiles = app ? app->GetProfileManager() : nullptr)
	{
		const PLCO_GameOptions& options = profiles->GetGameOptions();
		subtitlesFlag = options.myShowCutsceneSubtitles > 0;
		// The option counts tenths: 7 gives a volume of 0.7.
		volume = f32(options.myMovieVolume) * 0.1f;
	}
	// A null result is stored too, and Render then falls back to the clear colour.
	myBackdrop = PL3D_BinkMovieBackdrop::Create(aMovieFile, subtitlesFlag ? aSubtitleFile : nullptr, volume);
	return myBackdrop;
}

bool PL3D_Render_StandIn::TakeScreenshot(const char* aFileName, bool /*aFirstFlag*/, bool /*aSecondFlag*/)
{
	if (!QR_Render::ourRenderer || !aFileName)
		return false;
	// The frame under the name as it is: a JPEG for a ".jpg" name.
	return QR_Render::ourRenderer->SaveScreenshot(aFileName, true, false);
}
