// TVNP_ProducerGuiHandler: the producer's control room (see the header).
#include "TVNP_ProducerGuiHandler.h"

#include "TVNP_PSL_NumPerimeterPoints.h"
#include "TVNP_PSL_Teams.h"
#include "TVNP_ProducerButtonBar.h"
#include "TVNP_ProducerButtonBarHandler.h"
#include "TVNP_ProducerCameraManager.h"
#include "TVNP_ProducerCanvas.h"
#include "TVNP_ProducerDivizizarCameraWidget.h"
#include "TVNP_ProducerGui.h"
#include "TVNP_ProducerMegaMapCameraWidget.h"
#include "TVNP_ProducerStatsLine.h"
#include "TVNP_ProducerStatsOverlay.h"
#include "TVNP_ProducerViewRenderer.h"
#include "TVNP_ProducerCameraState.h"
#include "TVNP_GameMode.h"

#include "TV3D_VideoRecorder.h"

#include "PLP_CameraManager.h"
#include "PLP_DominationBar.h"
#include "PLP_GameEndGuiHandler.h"
#include "PLP_MegaMapOverlay.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_TvnCamera.h"
#include "PLP_UIHandler.h"
#include "PLP_Unit.h"
#include "PLP_UnitSelection.h"

#include "Ice.h"
#include "PL3D_World.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Directory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Font.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TVNP_AssaultRoundStartHandler.h"
#include "TVNP_AssaultSummaryHandler.h"
#include "TVNP_AssultBarHandler.h"
#include "TV3D_FogOfWar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
	// The commands and variables a producer screen registers and removes
	// ("Producer.TimeScale" stays: it is registered apart).
	const char* const locCommands[] = { "Producer.SpectateTeam", "Producer.ToggleUI", "Producer.ToggleDrawing",
		"Producer.ClearCanvas", "Producer.FollowSelectedUnit", "Producer.FullLayout", "Producer.ToggleRecording",
		"Producer.ResetCameras" };
	// Both name lists have to match what PrivRegisterCommands adds, because PrivRemoveCommands
	// walks them to unregister by name. These variables are bound to members of the screen, so a
	// name left out here would keep pointing at the object after its deletion.
	const char* const locVariables[] = { "Producer.DivizizarStats", "Producer.LocalStats", "Producer.DivizizarCanvas",
		"Producer.DrawLocal", "Producer.VideoWidth", "Producer.VideoHeight", "Producer.VideoFrameRate" };

	// The name serves as the key: locFont hashes it and looks for that hash among the drawer's
	// fonts. The height is handed to the drawer only when the font has to be added.
	struct FontRow
	{
		const char* myName;
		s32 myHeight;
	};
	// The order is fixed by the pointer array in PrivMakeFonts, which pairs row i with member i:
	// dominance, time, perimeter points, mini megamap. Reordering one side alone would swap the
	// sizes.
	const FontRow locFonts[4] = { { "TVNP_ProducerGuiHandler::myDominanceFont", 20 },
		{ "TVNP_ProducerGuiHandler::myTimeFont", 20 }, { "TVNP_ProducerGuiHandler::myPerimeterPointsFont", 30 },
		{ "TVNP_ProducerGuiHandler::myMiniMegamapFont", 18 } };

	constexpr u32 locHighlight = 0xFFFF6400u;
	// Left, top, right, bottom as screen fractions: the table covers the middle 60 % of the width
	// and 80 % of the height, on the broadcast and locally alike.
	constexpr f32 locStatsRect[4] = { 0.2f, 0.1f, 0.8f, 0.9f };
	constexpr f32 locWholeScreen[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
	constexpr u32 locWhite = 0xFFFFFFFFu;

	// The screen's size in pixels (1024 x 768 without a renderer).
	void locScreenSize(f32& aWidth, f32& aHeight)
	{
		// The defaults go in first and are replaced only as a pair when both of the renderer's
		// sizes are positive. Callers divide by the results, so a zero must not get out.
		aWidth = 1024.0f;
		aHeight = 768.0f;
		if (QR_Render* render = QR_Render::ourRenderer)
		{
			if (render->mySettings.myWidth > 0 && render->mySettings.myHeight > 0)
			{
				aWidth = f32(render->mySettings.myWidth);
				aHeight = f32(render->mySettings.myHeight);
			}
		}
	}

	// A font of the drawer by name, registered with it the first time.
	s32 locFont(QG_GuiDrawer& aDrawer, const FontRow& aRow)
	{
		// The drawer is searched before anything is added, so a second screen in the same process,
		// or a repeated PrivMakeFonts, picks up the font registered earlier. The walk ends at the
		// first index for which GetFont returns null.
		const s32 hash = s32(QC_HashString(aRow.myName));
		for (s32 i = 0;; ++i)
		{
			QG_Font* font = aDrawer.GetFont(i);
			if (!font)
				break;
			if (font->myNameHash == hash)
				return i;
		}
		if (!aDrawer.AddFont(u32(hash), aRow.myHeight, 255, 255, 255, true))
			return -1;
		// AddFont's result is read as success or failure, not as an index, so the new font's place
		// is found by a second search for its hash. A result of -1 makes PrintAligned draw
		// nothing.
		for (s32 i = 0;; ++i)
		{
			QG_Font* font = aDrawer.GetFont(i);
			if (!font)
				return -1;
			if (font->myNameHash == hash)
				return i;
		}
	}

	// Tells a command given with an argument from one given bare. Blanks and tabs do not count: "
	// 0" has a value, "  " and null have none. RunTimeScale uses this to choose between reporting
	// and setting.
	bool locHasValue(const char* anArguments)
	{
		if (!anArguments)
			return false;
		while (*anArguments == ' ' || *anArguments == '\t')
			++anArguments;
		return *anArguments != '\0';
	}

	std::u16string locWide(const char* aText)
	{
		QC_Str<char16_t> wide;
		QC_Utf8ToWide(wide, aText ? aText : "");
		return std::u16string(wide.GetText() ? wide.GetText() : u"");
	}

	// Command handlers: the user value is the producer screen.
	TVNP_ProducerGuiHandler* locScreen(uintptr_t aUserValue)
	{
		// Only the live screen answers: a stale value names nothing.
		TVNP_ProducerGuiHandler* screen = TVNP_ProducerGuiHandler::GetInstance();
		// The address from the console is compared as a number with the living instance and is not
		// dereferenced itself, so a command that outlives its screen ends in null and does
		// nothing.
		return screen && reinterpret_cast<uintptr_t>(screen) == aUserValue ? screen : nullptr;
	}

	bool locSpectateTeam(char* anArguments, uintptr_t aUserValue)
	{
		TVNP_ProducerGuiHandler* screen = locScreen(aUserValue);
		if (screen && locHasValue(anArguments))
		{
			// atoi gives 0 for text that does not start with a number, so such text selects kind
			// 0. Negative numbers are dropped here, numbers above 2 in SpectateTeam.
			const s32 kind = std::atoi(anArguments);
			if (kind >= 0)
				screen->SpectateTeam(kind);
		}
		// The argument buffer also carries the command's reply, as PrivTimeScaleCommand shows. An
		// empty string means there is nothing to answer and keeps the argument from being taken
		// for a reply.
		anArguments[0] = '\0';
		return true;
	}

	// The console takes a plain function pointer, so the member to call is a template argument and
	// each operation gets its own function. Only members without parameters or result fit;
	// FollowSelectedUnit and ToggleRecording therefore have handlers of their own.
	template <void (TVNP_ProducerGuiHandler::*Operation)()>
	bool locRun(char* anArguments, uintptr_t aUserValue)
	{
		if (TVNP_ProducerGuiHandler* screen = locScreen(aUserValue))
			(screen->*Operation)();
		anArguments[0] = '\0';
		return true;
	}

	bool locFollow(char* anArguments, uintptr_t aUserValue)
	{
		if (TVNP_ProducerGuiHandler* screen = locScreen(aUserValue))
			(void)screen->FollowSelectedUnit();
		anArguments[0] = '\0';
		return true;
	}

	bool locToggleRecording(char* anArguments, uintptr_t aUserValue)
	{
		// A recording started from the console asks for the compressor options: true makes
		// StartRecording leave the stored ones out of the recorder's input.
		if (TVNP_ProducerGuiHandler* screen = locScreen(aUserValue))
			(void)screen->ToggleRecording(true);
		anArguments[0] = '\0';
		return true;
	}
}

// ---------------------------------------------------------------------------
// Process-wide

void TVNP_ProducerGuiHandler::RegisterSettings()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// These variables are bound to static settings and not to a screen, so they are missing from
	// locVariables on purpose: they stay valid and registered when a screen closes.
	Settings& s = ourSettings;
	console->AddVariable("Producer.ShowDominationBar", &s.myShowDominationBarFlag);
	console->AddVariable("Producer.ShowTeams", &s.myShowDominationBarFlag);
	console->AddVariable("Producer.ShowMiniMegamap", &s.myShowMiniMegamapFlag);
	console->AddVariable("Producer.AutosaveReplay", &s.myAutosaveReplayFlag);
	console->AddVariable("Producer.EnableVornholdComm", &s.myEnableVornholdCommFlag);
	console->AddVariable("Producer.LeftTeam", &s.myLeftTeam);
	console->AddVariable("Producer.RightTeam", &s.myRightTeam);
	console->AddVariable("Producer.PlayDeploySounds", &s.myPlayDeploySoundsFlag);
	console->AddVariable("Producer.AutoRotateFrequency", &s.myAutoRotateFrequency);
	console->AddVariable("Producer.AutoRotateMinHeight", &s.myAutoRotateMinHeight);
	RegisterTimeScaleCommand();
}

// Called from RegisterSettings and again whenever a screen registers its commands. The command is
// absent from locCommands, so it works before the first screen exists and after the last one is
// gone.
void TVNP_ProducerGuiHandler::RegisterTimeScaleCommand()
{
	// The command names no screen: its user value is 0, and its handler
	// reads only the frame clock and the current view.
	if (QR_Console* console = QR_Console::ourConsole)
		console->AddCommandWithData("Producer.TimeScale", &PrivTimeScaleCommand, 0);
}

bool TVNP_ProducerGuiHandler::PrivTimeScaleCommand(char* anArguments, uintptr_t /*aUserValue*/)
{
	// The reply is built completely in its own string before anything is written back, since
	// anArguments is both the input and the output. The caller's buffer has to hold TEXT_SIZE
	// characters; a longer reply is cut to fit.
	const std::string reply = RunTimeScale(anArguments);
	if (!reply.empty())
		QC_LOG("Producer.TimeScale: %s", reply.c_str());
	std::snprintf(anArguments, QR_Console::TEXT_SIZE, "%s", reply.c_str());
	return true;
}

// The tests run from the clearest case to the costliest: a replay is allowed at once, a missing
// game, a network client and a single-player match are refused, and only a hosted match needs its
// player table read.
bool TVNP_ProducerGuiHandler::IsTimeScaleChangeAllowed()
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	if (!view)
		return false;
	if (view->IsReplay())
		return true;
	PLCO_IGame* game = view->GetGame();
	if (!game || game->IsNetworkClient())
		return false;
	// A single-player match's one human plays it (it has no spectators).
	if (game->IsSinglePlayer())
		return false;
	// Every human of the hosted match spectates. (Counting the spectators
	// of every kind against the humans would refuse while the computer
	// players, spectators until they join a team, load, and allow a human
	// who plays beside a spectating computer player.)
	const PLCO_PlayerInfoTable& table = view->GetPlayerTable();
	// One ready human who is not a spectator is enough to refuse. With two spectating humans and
	// three computer players the loop finds nobody and the change is allowed; as soon as one of
	// the humans joins a team it is refused. Empty and unready slots do not count.
	for (u32 i = 0; i < PLCO_PlayerInfoTable::ourNumPlayers; ++i)
	{
		const PLCO_PlayerInfo* record = table.GetPlayer(i);
		if (record && record->myReadyFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN
			&& !record->mySpectatorFlag)
			return false;
	}
	return true;
}

// The wider question: could this kind of session change its time scale at all? A hosted match with
// a human playing, or a single-player match, passes here while IsTimeScaleChangeAllowed refuses
// it.
bool TVNP_ProducerGuiHandler::IsTimeScaleChangePossible()
{
	const PLP_Player* view = PLP_Player::GetCurrent();
	if (!view)
		return false;
	PLCO_IGame* game = view->GetGame();
	return view->IsReplay() || (game && !game->IsNetworkClient());
}

// The way for code to set the scale, with the same permission test and lower limit as RunTimeScale
// but a plain bool in place of a text. NaN and infinity are refused; -0.5 is stored as 0.
bool TVNP_ProducerGuiHandler::SetTimeScale(f32 aScale)
{
	QI_Time* clock = QI_Time::GetInstance();
	if (!clock || !std::isfinite(aScale) || !IsTimeScaleChangeAllowed())
		return false;
	clock->myTimeScale = aScale < 0.0f ? 0.0f : aScale;
	return true;
}

std::string TVNP_ProducerGuiHandler::RunTimeScale(const char* anArgument)
{
	QI_Time* clock = QI_Time::GetInstance();
	if (!clock)
		return std::string();
	// Large enough for the longest number: the greatest f32 prints as 39 digits and ".00", which
	// with the 23 characters before it and the final dot makes 66.
	char text[96];
	if (!locHasValue(anArgument))
	{
		// Reading comes before the permission test, so a network client or a player in a live
		// match can still ask for the current scale.
		std::snprintf(text, sizeof(text), "time scale: %.2f", double(clock->myTimeScale.load()));
		return text;
	}
	const f32 value = f32(std::atof(anArgument));
	// atof accepts words such as "inf" and "nan", which would spoil the frame clock; they are
	// turned away before the permission is even asked.
	if (!std::isfinite(value))
	{
		QC_LOG("Producer.TimeScale: '%s' is no time scale", anArgument);
		return "time scale must be a finite number";
	}
	if (!IsTimeScaleChangeAllowed())
		return "live game in progress - time scale changes are not allowed";
	clock->myTimeScale = value < 0.0f ? 0.0f : value;
	std::snprintf(text, sizeof(text), "setting time scaler to %.2f.", double(clock->myTimeScale.load()));
	return text;
}

// Turns a title line into a single file name, one UTF-16 unit at a time. Path separators, colons
// and control characters become underscores, so "a/b: c" gives "a_b_ c" and the title cannot name
// another folder.
std::u16string TVNP_ProducerGuiHandler::MakeFileNameSafe(const std::u16string& aTitle)
{
	std::u16string name;
	for (char16_t c : aTitle)
	{
		if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':')
			c = u'_';
		// A dot after a dot would make "..": it becomes an underscore.
		if (c == u'.' && !name.empty() && name.back() == u'.')
			c = u'_';
		// The dot test above looks at what was already stored, not at the title: "a...b" becomes
		// "a._.b", because the third dot follows an underscore. The length limit counts the
		// replaced characters as well.
		name.push_back(c);
		if (name.size() >= MAX_FILE_NAME_LENGTH)
			break;
	}
	// No name of dots and spaces alone (".", or nothing).
	bool plainFlag = true;
	// Underscores count as empty too, since they may be all that is left of forbidden characters:
	// "///" turns into "___" and then into "KOMB". An empty title skips the loop and ends the same
	// way.
	for (char16_t c : name)
		if (c != u'.' && c != u' ' && c != u'_')
			plainFlag = false;
	if (plainFlag)
		return u"KOMB";
	return name;
}

std::u16string TVNP_ProducerGuiHandler::GetCurrentTitleLine()
{
	// A living screen supplies the full line with both team names. Without one, the line built
	// below names just the map, so this can be called at any time.
	if (const TVNP_ProducerGuiHandler* screen = ourInstance)
		return screen->GetTitleLine();
	std::u16string map = u"Unknown";
	if (const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent())
	{
		// "Unknown" stands for no mission at all. A mission whose name cannot be read gives an
		// empty text instead, as in GetTitleLine.
		const char16_t* name = Ice::GetMemberValueLocString(mission->GetMissionStats(), "myName", Ice::FAIL_SILENT);
		map = name ? name : u"";
	}
	return u"KOMB on " + map;
}

void TVNP_ProducerGuiHandler::PrintAligned(const f32 aRect[4], s32 aFont, const f32 aClipRect[4], const char16_t* aText,
	u32 aColor, f32 anAlignX, f32 anAlignY, f32 anOffsetX, f32 anOffsetY)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || !aText || aFont < 0)
		return;
	QG_Font* font = drawer->GetFont(aFont);
	if (!font)
		return;
	const f32 width = font->GetTextWidth(aText, -1, true);
	const f32 height = font->GetLineHeight();
	// The alignment shares out the space the text leaves free: 0 is left, 0.5 centred, 1 right. In
	// a rectangle from 0.2 to 0.8 a text 0.1 wide at 0.5 starts at 0.2 + 0.5 * 0.5 = 0.45. A text
	// wider than the rectangle has negative free space and sticks out.
	const f32 x = aRect[0] + (aRect[2] - aRect[0] - width) * anAlignX + anOffsetX;
	const f32 y = aRect[1] + (aRect[3] - aRect[1] - height) * anAlignY + anOffsetY;
	const f32 place[4] = { x, y, x + width, y + height };
	drawer->PrintText(aFont, place, aText, aClipRect, aColor, -1.0f, false, false);
}

void TVNP_ProducerGuiHandler::DrawPanel(const f32 aRect[4], f32 aBorderX, f32 aBorderY)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 inner[4] = { aRect[0] + aBorderX, aRect[1] + aBorderY, aRect[2] - aBorderX, aRect[3] - aBorderY };
	FillRect(inner, 0xC0000000u);
	// Top and bottom strips take the full width, the side strips only the height between them. The
	// colour is translucent, so corners covered twice would show darker.
	const f32 strips[4][4] = { { aRect[0], aRect[1], aRect[2], aRect[1] + aBorderY },
		{ aRect[0], aRect[3] - aBorderY, aRect[2], aRect[3] },
		{ aRect[0], aRect[1] + aBorderY, aRect[0] + aBorderX, aRect[3] - aBorderY },
		{ aRect[2] - aBorderX, aRect[1] + aBorderY, aRect[2], aRect[3] - aBorderY } };
	for (const auto& strip : strips)
		FillRect(strip, 0xE0000000u);
}

// A filled rectangle is drawn as one thick line along its longer side. On a 1024 x 768 screen, {0,
// 0.99, 1, 1} measures 1024 by 7.68 pixels and becomes a horizontal line at y 0.995, 7.68 pixels
// thick.
void TVNP_ProducerGuiHandler::FillRect(const f32 aRect[4], u32 aColor)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	const f32 width = (aRect[2] - aRect[0]) * f32(std::max(drawer->GetScreenWidth(), 1));
	const f32 height = (aRect[3] - aRect[1]) * f32(std::max(drawer->GetScreenHeight(), 1));
	// Empty and inverted rectangles are dropped. DrawPanel can produce one when its borders are
	// wider than half the panel.
	if (width <= 0.0f || height <= 0.0f)
		return;
	if (width >= height)
	{
		const f32 y = (aRect[1] + aRect[3]) * 0.5f;
		const f32 line[4] = { aRect[0], y, aRect[2], y };
		drawer->DrawLine(line, aColor, height);
	}
	else
	{
		const f32 x = (aRect[0] + aRect[2]) * 0.5f;
		const f32 line[4] = { x, aRect[1], x, aRect[3] };
		drawer->DrawLine(line, aColor, width);
	}
}

// ---------------------------------------------------------------------------
// The screen

TVNP_ProducerGuiHandler::TVNP_ProducerGuiHandler(QG_Manager* aManager, PLP_Player& aView)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
{
	// Set before the commands are registered at the end, because locScreen accepts a command only
	// when its user value equals this instance.
	ourInstance = this;
	if (const PLCO_GameOptions* options = aView.GetGameOptions())
	{
		if (options->myHighResVideoRecording.myValue)
		{
			myVideoWidth = 640;
			myVideoHeight = 480;
		}
	}
	// The clock outlives a match, so a scale left over from an earlier one is put back to normal
	// speed here.
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->myTimeScale = 1.0f;
	// The blue team: the second team, unless the first plays the "USSR".
	const PLCO_TeamPair factions = aView.GetPlayingFactions();
	// Slot 1 makes GetBlueTeam return the second team and GetRedTeam the first. It is chosen when
	// the first faction is "USSR" and the second differs; in the remaining cases, two equal
	// factions included, the slot is 0 and blue is the first team.
	ourBlueTeamSlot =
		factions.myFirstTeam == PLCO_GetTeamIndex("USSR") && factions.myFirstTeam != factions.mySecondTeam ? 1 : 0;
	// The overlay, the canvas and the fonts are made on the main thread at
	// their first use (the loading makes the screen on its own thread).
	myTeamsLine = TVNP_PSL_Teams::Get();
	myPerimeterPointsLine = TVNP_PSL_NumPerimeterPoints::Get();
	(void)LoadVideoOptions();
	PrivRegisterCommands();
}

TVNP_ProducerGuiHandler::~TVNP_ProducerGuiHandler()
{
	// The camera array goes with the GUI that owns it.
	myCameraManager = nullptr;
	TVNP_DetachProducerGui(myManager, myOwnGui);
	// The console holds addresses of this object's flags and video settings, so the names are
	// removed while those members still exist.
	PrivRemoveCommands();
	delete myRecorder;
	myRecorder = nullptr;
	delete myStatsOverlay;
	myStatsOverlay = nullptr;
	delete myCanvas;
	myCanvas = nullptr;
	// The two lines are shared objects obtained with Get in the constructor; this gives back the
	// reference and does not delete them.
	if (myTeamsLine)
		myTeamsLine->Release();
	if (myPerimeterPointsLine)
		myPerimeterPointsLine->Release();
	// A newer screen may have put itself in place before this one is destroyed; its entry must
	// stay.
	if (ourInstance == this)
		ourInstance = nullptr;
	ourBlueTeamSlot = 0;
}

void TVNP_ProducerGuiHandler::PrivMakeTools()
{
	if (myToolsMadeFlag)
		return;
	// Set before the allocations, so a failed one is not tried again each frame. The tool then
	// stays null, which is why its users test the pointer first.
	myToolsMadeFlag = true;
	myStatsOverlay = new (std::nothrow) TVNP_ProducerStatsOverlay();
	myCanvas = new (std::nothrow) TVNP_ProducerCanvas();
}

void TVNP_ProducerGuiHandler::PrivMakeFonts()
{
	// At the first drawing of the overlays.
	if (myDominanceFont >= 0)
		return;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		// The early return above looks at the dominance font alone. If there is no drawer, or that
		// font fails, all four are looked up again at the next drawing, and locFont finds those
		// already registered.
		s32* const fonts[4] = { &myDominanceFont, &myTimeFont, &myPerimeterPointsFont, &myMiniMegamapFont };
		for (s32 i = 0; i < 4; ++i)
			*fonts[i] = locFont(*drawer, locFonts[i]);
	}
}

void TVNP_ProducerGuiHandler::PrivRegisterCommands()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	// The object's own address goes along as user value; locScreen checks it against the living
	// instance before a handler uses it.
	const uintptr_t self = reinterpret_cast<uintptr_t>(this);
	console->AddCommandWithData("Producer.SpectateTeam", &locSpectateTeam, self);
	console->AddCommandWithData("Producer.ToggleUI", &locRun<&TVNP_ProducerGuiHandler::ToggleUI>, self);
	console->AddCommandWithData("Producer.ToggleDrawing", &locRun<&TVNP_ProducerGuiHandler::ToggleDrawing>, self);
	console->AddCommandWithData("Producer.ClearCanvas", &locRun<&TVNP_ProducerGuiHandler::ClearCanvas>, self);
	console->AddCommandWithData("Producer.FollowSelectedUnit", &locFollow, self);
	console->AddCommandWithData("Producer.FullLayout", &locRun<&TVNP_ProducerGuiHandler::FullLayout>, self);
	RegisterTimeScaleCommand();
	console->AddCommandWithData("Producer.ToggleRecording", &locToggleRecording, self);
	console->AddCommandWithData("Producer.ResetCameras", &locRun<&TVNP_ProducerGuiHandler::ResetCameras>, self);
	console->AddVariable("Producer.DivizizarStats", &myDivizizarStatsFlag);
	console->AddVariable("Producer.LocalStats", &myLocalStatsFlag);
	console->AddVariable("Producer.DivizizarCanvas", &myDivizizarCanvasFlag);
	console->AddVariable("Producer.DrawLocal", &myDrawLocalFlag);
	console->AddVariable("Producer.VideoWidth", &myVideoWidth);
	console->AddVariable("Producer.VideoHeight", &myVideoHeight);
	console->AddVariable("Producer.VideoFrameRate", &myVideoFrameRate);
}

void TVNP_ProducerGuiHandler::PrivRemoveCommands()
{
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return;
	for (const char* name : locCommands)
		console->Remove(name);
	for (const char* name : locVariables)
		console->Remove(name);
	// What the screen leaves of its commands (the time scale alone).
	std::vector<const QR_ConsoleCommand*> left;
	(void)console->FindCommands("Producer.*", left);
	std::string names;
	for (const QR_ConsoleCommand* command : left)
		names += std::string(names.empty() ? "" : ", ") + command->myName.GetText();
	QC_LOG("The producer screen is closed; its commands left: %s", names.empty() ? "none" : names.c_str());
}

bool TVNP_ProducerGuiHandler::AttachGui()
{
	// Calling this twice keeps the first GUI. It fails when the manager already holds a GUI of
	// this name, in which case the destructor has nothing to detach either.
	if (!myOwnGui)
		myOwnGui = TVNP_AttachProducerGui(myManager, ourGuiName);
	return myOwnGui != nullptr;
}

bool TVNP_ProducerGuiHandler::Activate()
{
	PrivMakeTools();
	// The camera array over the whole screen, made the first time.
	if (!myCameraManager && myGui)
	{
		// The hash is masked to 30 bits so that the widget's id is not negative as an s32. Both a
		// failed allocation and a refused widget leave myCameraManager null, and the next Activate
		// tries again.
		auto* cameras = new (std::nothrow) TVNP_ProducerCameraManager(
			s32(QC_HashString("TVNP_ProducerCameraManager") & 0x3FFFFFFF), 0.0f, 0.0f, 1024.0f, 768.0f, myGui);
		// Once AddWidget accepts the array, the GUI owns it and the destructor just forgets the
		// pointer. Until then it belongs to this method, which deletes it on refusal.
		if (cameras && myGui->AddWidget(cameras))
		{
			myCameraManager = cameras;
			myCameraManager->SetMinCells(16);
			myCameraManager->Arrange();
		}
		else
			delete cameras;
	}
	return true;
}

bool TVNP_ProducerGuiHandler::HandleEvent(QG_Event& anEvent)
{
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (ui && ui->IsPointerBusy())
		return true;
	// A click in the control room must not also reach the game world behind it as an order. While
	// the pointer is busy the event is swallowed without touching either.
	myView.CancelWorldMouseInput();
	if (myCameraManager && (anEvent.myFlags & (QG_Event::FLAG_BUTTON_UP | (QG_Event::FLAG_BUTTON_UP << 1))))
		(void)myCameraManager->HandleEvent(anEvent);
	return true;
}

bool TVNP_ProducerGuiHandler::IsGuiActive() const
{
	return myManager && myManager->FindActiveGui(myGuiId);
}

s32 TVNP_ProducerGuiHandler::GetBlueTeam() const
{
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	return ourBlueTeamSlot == 1 ? teams.mySecondTeam : teams.myFirstTeam;
}

s32 TVNP_ProducerGuiHandler::GetRedTeam() const
{
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	return ourBlueTeamSlot == 1 ? teams.myFirstTeam : teams.mySecondTeam;
}

void TVNP_ProducerGuiHandler::SpectateTeam(s32 aKind)
{
	if (aKind < 0 || aKind > 2)
		return;
	// Kind 0 means no side, 1 the red team, 2 the blue team. Which playing team that is depends on
	// the slot chosen in the constructor.
	const s32 team = aKind == 0 ? 0 : aKind == 1 ? GetRedTeam() : GetBlueTeam();
	// The bar keeps the side's share fixed until the game reports a new one.
	const PLP_DominationBar::Frame frame = PLP_DominationBar::ReadFrame(myView, &myView.GetPlayingTeams());
	// Read before the join, while the frame still describes the old side. The share is stored from
	// the first team's point of view: a balance of 0.3 for a local second team becomes 0.7.
	myView.SetDominationOverride(frame.myLocalIsFirstTeamFlag ? frame.myBalance : 1.0f - frame.myBalance);
	QC_LOG("Producer: spectating team %d", team);
	if (PLCO_IGame* game = myView.GetGame())
		(void)game->SpectatorJoinTeam(&myView, team);
	(void)myView.SetSpectatorMode(aKind == 0 ? 2 : 1);
	// The new side's view shows at once instead of fading in.
	if (TV3D_FogOfWar* fog = myView.GetFogOfWar())
	{
		fog->Invalidate();
		fog->RequestClear();
		// With a fog thread the steps are left to it. Without one, a hundred steps run right here,
		// so the switch is complete before the next picture.
		if (!myView.HasFowThread())
			for (s32 i = 0; i < 100; ++i)
				fog->Step();
	}
}

void TVNP_ProducerGuiHandler::PrivHideGui()
{
	if (!myManager)
		return;
	// Focus is taken away only when the focused widget lies in this GUI; otherwise input would
	// keep going to a widget that is no longer shown. Focus in other GUIs is left alone.
	if (myManager->myFocusWidget && myGui && myManager->myFocusWidget->GetGui() == myGui)
		myManager->myFocusWidget = nullptr;
	(void)myManager->DeactivateGuiInternal(myGuiId, true);
}

void TVNP_ProducerGuiHandler::ToggleUI()
{
	if (IsGuiActive())
	{
		PrivHideGui();
		myGuiHiddenFlag = true;
		// With the control room gone, a canvas that is on the broadcast becomes drawable locally,
		// so the producer sees and continues the same strokes. Showing the room again ends local
		// drawing but leaves the broadcast canvas on.
		myDrawLocalFlag = myDivizizarCanvasFlag;
	}
	else
	{
		if (myManager)
			(void)myManager->ActivateGui(myGuiId, 0);
		myGuiHiddenFlag = false;
		myDrawLocalFlag = false;
	}
}

void TVNP_ProducerGuiHandler::StartLocalDrawing()
{
	if (myManager)
		(void)myManager->DeactivateGui(myGuiId);
	myGuiHiddenFlag = true;
	myDrawLocalFlag = true;
}

// Each call goes one step further: from off to local drawing, then to local and broadcast, then to
// cleared and off. A canvas that is on the broadcast alone is cleared as well. The control room
// hidden by the first step does not come back by itself.
void TVNP_ProducerGuiHandler::ToggleDrawing()
{
	if (myDrawLocalFlag && !myDivizizarCanvasFlag)
		myDivizizarCanvasFlag = true;
	else if (myDrawLocalFlag || myDivizizarCanvasFlag)
		ClearCanvas();
	else
	{
		myDrawLocalFlag = true;
		myGuiHiddenFlag = true;
		PrivHideGui();
	}
}

void TVNP_ProducerGuiHandler::ClearCanvas()
{
	if (myCanvas)
		myCanvas->Clear();
	myDrawLocalFlag = false;
	myDivizizarCanvasFlag = false;
	myStrokeActiveFlag = false;
}

bool TVNP_ProducerGuiHandler::FollowSelectedUnit()
{
	// The main camera sticks to the first living unit of the first selected
	// squad and moves with it until the button lets it go (a flight to the
	// unit's place would leave it behind as soon as the unit moves).
	PLP_UnitSelection* selection = myView.GetUnitSelection();
	const PLP_Unit* unit = selection ? selection->GetFirstUnit() : nullptr;
	PLP_CameraManager* cameras = myView.GetCameraManager();
	PLP_TvnCamera* camera = cameras ? cameras->GetMainCamera() : nullptr;
	if (!camera)
		return false;
	if (unit)
	{
		camera->FollowUnit(unit->myId);
		// The camera may decline the unit, so success is judged by whom it follows afterwards. If
		// it declined, or nothing is selected, following stops and false is returned; calling with
		// an empty selection is thus how to let go.
		if (camera->GetFollowedUnit() == s32(unit->myId))
			return true;
	}
	camera->StopFollowing();
	return false;
}

void TVNP_ProducerGuiHandler::ResetCameras()
{
	if (PLP_CameraManager* cameras = myView.GetCameraManager())
		(void)cameras->ClearCameraPositions();
	FullLayout();
}

void TVNP_ProducerGuiHandler::FullLayout()
{
	if (myCameraManager)
		myCameraManager->Arrange();
}

std::u16string TVNP_ProducerGuiHandler::GetTitleLine() const
{
	std::u16string map = u"Unknown";
	if (const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent())
	{
		const char16_t* name = Ice::GetMemberValueLocString(mission->GetMissionStats(), "myName", Ice::FAIL_SILENT);
		map = name ? name : u"";
	}
	std::u16string names[2];
	PrivTeamNames(names);
	return u"KOMB " + names[0] + u" vs. " + names[1] + u" on " + map;
}

void TVNP_ProducerGuiHandler::PrivTeamNames(std::u16string (&aNamesOut)[2]) const
{
	// The teams heading line's names, brought up to date.
	if (myTeamsLine)
	{
		// The line is updated here because the overlay refreshes its lines just once a second, and
		// only while shown. Titles and the domination bar need the names even when the table is
		// off.
		myTeamsLine->Update();
		aNamesOut[0] = myTeamsLine->myLeftValue;
		aNamesOut[1] = myTeamsLine->myRightValue;
		return;
	}
	aNamesOut[0] = PLP_Player::GetTeamName(1);
	aNamesOut[1] = PLP_Player::GetTeamName(2);
}

void TVNP_ProducerGuiHandler::LogStatistics()
{
	if (!myStatsOverlay)
		return;
	myStatsOverlay->Update();
	s32 broadcast = 0;
	for (s32 i = 0; i < myStatsOverlay->GetLineCount(); ++i)
		broadcast += myStatsOverlay->GetLine(i)->myValidFlag ? 1 : 0;
	QC_LOG("Producer statistics: %d lines, %d of them on the broadcast", myStatsOverlay->GetLineCount(), broadcast);
	const std::string text = myStatsOverlay->GetLinesText();
	size_t start = 0;
	// Cuts the text at its newlines: for "a\nb\n" the first end is 1 and logs "a", the search
	// restarts at 2, finds 3 and logs "b". A line is logged when its newline is found.
	for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
		QC_LOG("Producer statistics: %s", text.substr(start, end - start).c_str());
}

bool TVNP_ProducerGuiHandler::IsRecording() const
{
	return myRecorder && myRecorder->IsRecording();
}

bool TVNP_ProducerGuiHandler::ToggleRecording(bool aShowOptionsFlag)
{
	if (IsRecording())
	{
		myRecorder->Stop();
		return true;
	}
	QC_Str<char> prefix;
	PLCO_Directory::GetDocumentsFilePath(prefix, "Videos/Video");
	(void)QF_File::CreatePath(prefix.GetText());
	QC_Str<char> name;
	// Takes the lowest free number, so gaps are filled: with Video0001.avi and Video0003.avi
	// present the next is Video0002.avi. When all 9999 are taken nothing starts and the result is
	// false.
	for (s32 number = 1; number <= 9999; ++number)
	{
		name.Format("%s%04i.avi", prefix.GetText(), number);
		if (!QF_File::GetFileInfo(name.GetText()))
			return StartRecording(name.GetText(), aShowOptionsFlag);
	}
	return false;
}

void TVNP_ProducerGuiHandler::CaptureRecording()
{
	if (myRecorder)
		myRecorder->CaptureFrame();
}

bool TVNP_ProducerGuiHandler::StartRecording(const char* aFileName, bool aShowOptionsFlag)
{
	if (!myRecorder)
		myRecorder = new TV3D_AVIRecorder2;
	TV3D_VideoRecorder::Settings settings;
	settings.myFileName = aFileName ? aFileName : "";
	settings.myWidth = myVideoWidth;
	settings.myHeight = myVideoHeight;
	settings.myFrameRate = myVideoFrameRate;
	// The recorder is kept between recordings, so its input is first put back to the defaults;
	// options from the last run would otherwise carry over when nothing is stored or the options
	// are to be shown.
	myRecorder->myInputOptions = TV3D_AVIRecorder2::CompressorOptions{};
	// The bytes are copied over a structure, so a stored record counts only when its size is
	// exactly right. An empty or wrongly sized one is ignored and the default codec is used.
	if (myVideoOptions.size() != sizeof(TV3D_AVIRecorder2::CompressorOptions))
		QC_LOG("Producer: no stored video compressor options, recording with %s", settings.myCodec.c_str());
	else if (!aShowOptionsFlag)
		std::memcpy(&myRecorder->myInputOptions, myVideoOptions.data(), myVideoOptions.size());
	if (!myRecorder->Start(settings))
		return false;
	// Only a recording that started updates the stored options. What the recorder really used is
	// kept in memory and on disk, so a later start without the options shown repeats that choice.
	myVideoOptions.resize(sizeof(TV3D_AVIRecorder2::CompressorOptions));
	std::memcpy(myVideoOptions.data(), &myRecorder->myUsedOptions, myVideoOptions.size());
	(void)SaveVideoOptions();
	return true;
}

bool TVNP_ProducerGuiHandler::LoadVideoOptions()
{
	QC_Str<char> path;
	PLCO_Directory::GetDocumentsFilePath(path, "Video Options.bin");
	// Cleared before the file is opened: after any failure below the record is empty, which
	// StartRecording treats as no stored options.
	myVideoOptions.clear();
	std::FILE* file = path.GetText() && path.GetText()[0] ? std::fopen(path.GetText(), "rb") : nullptr;
	if (!file)
		return false;
	// The record is 44 bytes: anything longer is read no further than one
	// byte past it, which is enough to refuse it.
	u8 bytes[sizeof(TV3D_AVIRecorder2::CompressorOptions) + 1];
	const size_t count = std::fread(bytes, 1, sizeof(bytes), file);
	// The error state has to be read before the file is closed. A short file is no error here: its
	// bytes are kept and StartRecording refuses them by their size.
	const bool okFlag = std::ferror(file) == 0;
	std::fclose(file);
	if (!okFlag)
		return false;
	myVideoOptions.assign(bytes, bytes + count);
	return true;
}

bool TVNP_ProducerGuiHandler::SaveVideoOptions()
{
	QC_Str<char> path;
	PLCO_Directory::GetDocumentsFilePath(path, "Video Options.bin");
	if (!path.GetText() || !path.GetText()[0])
		return false;
	(void)QF_File::Delete(path.GetText());
	std::FILE* file = std::fopen(path.GetText(), "wb");
	if (!file)
		return false;
	const bool okFlag = std::fwrite(myVideoOptions.data(), 1, myVideoOptions.size(), file) == myVideoOptions.size();
	// Buffered data may reach the disk only at the close, so a failed close counts as a failed
	// save. It stands first in the condition so that the file is closed even after a failed write.
	return std::fclose(file) == 0 && okFlag;
}

bool TVNP_ProducerGuiHandler::WantsMouse() const
{
	// While drawing, the mouse belongs to the canvas except over the button bar. A stroke already
	// under way keeps it, so dragging across the bar neither breaks the line nor presses a button.
	return !myDrawLocalFlag || (!myStrokeActiveFlag && PrivIsCursorOverBar());
}

bool TVNP_ProducerGuiHandler::PrivIsCursorOverBar() const
{
	const TVNP_ProducerButtonBarHandler* bar = TVNP_ProducerButtonBarHandler::GetInstance();
	return bar && bar->GetBar() && bar->GetBar()->IsCursorOverBar();
}

void TVNP_ProducerGuiHandler::UpdateDrawing(QG_Device* aPointer)
{
	if (myDrawLocalFlag)
		PrivMakeTools();
	if (!myCanvas || !myDrawLocalFlag || !aPointer)
		return;
	const PLCO_ControllerOptions* controls = myView.GetControllerOptions();
	// Leaving the drawing mode comes before any stroke handling, so the same frame cannot add a
	// segment to the canvas just cleared.
	if (controls && controls->IsPressed(PLCO_GameActions::CLOSE_OR_SKIP))
	{
		ClearCanvas();
		myView.CancelWorldMouseInput();
		return;
	}
	// Drawing gives no orders.
	if (aPointer->IsButtonDown(0) || aPointer->WasButtonReleased(0))
		myView.CancelWorldMouseInput();
	// A new press of the stroke's button: its release came in the same
	// frame (a quick click at a low frame rate, the button never read up),
	// so the stroke ended there and does not run on to the press.
	if (myStrokeActiveFlag && aPointer->WasButtonPressed(myArrowFlag ? 1 : 0))
		PrivEndStroke();
	const f32 x = aPointer->GetX();
	const f32 y = aPointer->GetY();
	const bool overBarFlag = PrivIsCursorOverBar();
	// The chain tests new presses before held buttons, and the left button before the right, so
	// one frame starts or continues one stroke. A press over the bar starts none. With neither
	// case true, the last branch ends the stroke.
	if (aPointer->WasButtonPressed(0) && !myStrokeActiveFlag && !overBarFlag)
	{
		myStrokeActiveFlag = true;
		myFreehandFlag = true;
		myLastDrawPosition[0] = x;
		myLastDrawPosition[1] = y;
		// A segment of no length, which the canvas draws as a dot: a click without movement leaves
		// a mark, and the drag continues from that point.
		myCanvas->AddSegment(x, y, x, y, myPencilColour, myPencilWidth);
	}
	else if (aPointer->WasButtonPressed(1) && !myStrokeActiveFlag && !overBarFlag)
	{
		myStrokeActiveFlag = true;
		myArrowFlag = true;
		myLastDrawPosition[0] = x;
		myLastDrawPosition[1] = y;
		myCanvas->BeginArrow(x, y, myPencilColour, myArrowWidth);
	}
	else if (aPointer->IsButtonDown(0) && myStrokeActiveFlag && myFreehandFlag)
	{
		// Joins the last position to the present one, so a fast movement still gives an unbroken
		// line. Moving from A to B to C adds A-B, then B-C.
		myCanvas->AddSegment(myLastDrawPosition[0], myLastDrawPosition[1], x, y, myPencilColour, myPencilWidth);
		myLastDrawPosition[0] = x;
		myLastDrawPosition[1] = y;
	}
	else if (aPointer->IsButtonDown(1) && myStrokeActiveFlag && myArrowFlag)
	{
		// Moves the end of the one pending arrow. Unlike freehand segments it leaves nothing
		// behind while dragged; PrivEndStroke commits it.
		myCanvas->UpdateArrow(x, y, myPencilColour, myArrowWidth);
		myLastDrawPosition[0] = x;
		myLastDrawPosition[1] = y;
	}
	else
		PrivEndStroke();
}

void TVNP_ProducerGuiHandler::PrivEndStroke()
{
	// The flag is read before it is cleared: it decides whether an arrow waits to be committed.
	// UpdateDrawing also comes here on idle frames, where the flag is off and nothing is added.
	if (myArrowFlag && myCanvas)
		myCanvas->CommitArrow();
	myStrokeActiveFlag = false;
	myFreehandFlag = false;
	myArrowFlag = false;
}

void TVNP_ProducerGuiHandler::UpdateBeforeRender()
{
	// A match whose producer tools are off makes none of them.
	if (myLocalStatsFlag || myDivizizarStatsFlag || myDrawLocalFlag || myDivizizarCanvasFlag)
		PrivMakeTools();
	// The statistics once a second while they are shown.
	const u32 now = QI_Time::ourLastUpdateStamp.load();
	// The difference is unsigned and so survives the clock's wrap: a last update 1000 before the
	// wrap and a present stamp of 500 give 1500, which is due.
	if (myStatsOverlay && (myLocalStatsFlag || myDivizizarStatsFlag) && now - myLastStatsUpdateTime > 1000)
	{
		myLastStatsUpdateTime = now;
		myStatsOverlay->Update();
	}
	if (myCanvas && (myDrawLocalFlag || myDivizizarCanvasFlag))
		(void)myCanvas->RenderToTexture();
	// A producer's own screen leaves the assault bar to the producer's bars.
	if (myOwnGui)
		SetAssaultBarNoDraw(true);
	// The camera pictures render before the frame's own world.
	if (myCameraManager && IsGuiActive())
		myCameraManager->UpdateFrameCaches();
}

void TVNP_ProducerGuiHandler::SetAssaultBarNoDraw(bool aFlag)
{
	if (QG_Gui* bar = myManager ? myManager->GetGuiById(s32(QC_HashString(TVNP_AssultBarHandler::ourGuiName))) : nullptr)
		bar->myHiddenFlag = aFlag;
}

QG_Gui* TVNP_ProducerGuiHandler::PrivShownScreenGui(const char* aGuiName) const
{
	QG_Gui* gui = myManager ? myManager->GetGuiById(s32(QC_HashString(aGuiName))) : nullptr;
	// A GUI the manager knows but does not currently have active counts as not shown. Callers can
	// draw the result without a further test.
	return gui && myManager->FindActiveGui(gui->myId) ? gui : nullptr;
}

void TVNP_ProducerGuiHandler::PrivDrawMatchScreens()
{
	// The end of the match and the assault's rounds show on the broadcast
	// too, each while its screen is up (and not kept from drawing).
	for (const char* name : { PLP_GameEndGuiHandler::ourGuiName, TVNP_AssaultSummaryHandler::ourGuiName,
			 TVNP_AssaultRoundStartHandler::ourGuiName })
		if (QG_Gui* gui = PrivShownScreenGui(name))
			gui->Draw();
}

void TVNP_ProducerGuiHandler::PrivDrawAssaultBar()
{
	// The producer's screen keeps the assault bar from drawing itself (it
	// would lie over the camera array); the producer's bars draw it.
	QG_Gui* bar = PrivShownScreenGui(TVNP_AssultBarHandler::ourGuiName);
	if (!bar)
		return;
	// The flag is lifted for this one draw and then restored to what it was, not simply set: in a
	// match without the producer's own GUI it may have been off, and the bar must go on drawing
	// itself.
	const bool hiddenFlag = bar->myHiddenFlag;
	bar->myHiddenFlag = false;
	bar->Draw();
	bar->myHiddenFlag = hiddenFlag;
}

void TVNP_ProducerGuiHandler::UpdatePercentTexts(f32 aLeftShare)
{
	// Rounded to the nearest whole number; the right side gets the rest, so the two add up to 100.
	// A share of 0.627 gives 63 % and 37 %. The texts are rebuilt only when the rounded number
	// changes.
	const s32 percent = s32(std::floor(100.0f * aLeftShare + 0.5f));
	if (percent == myLastDominancePercent)
		return;
	myLastDominancePercent = percent;
	char text[16];
	std::snprintf(text, sizeof(text), "%i%%", percent);
	myLeftPercentText = locWide(text);
	std::snprintf(text, sizeof(text), "%i%%", 100 - percent);
	myRightPercentText = locWide(text);
}

void TVNP_ProducerGuiHandler::DrawDivizizarOverlays()
{
	PrivMakeFonts();
	PrivDrawMatchScreens();
	PrivDrawMiniMegamap();
	PrivDrawDominationBar();
	if (myStatsOverlay && myDivizizarStatsFlag)
		myStatsOverlay->Draw(false, locStatsRect);
	// The canvas draws through the renderer's buffers and not through the drawer. Whatever the
	// drawer has queued must go out first, or the strokes would end up beneath the table and the
	// bar.
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->Flush();
	if (myCanvas && myDivizizarCanvasFlag)
		myCanvas->Draw(locWholeScreen);
	// Taken after the last overlay, so the video holds the statistics and strokes as broadcast.
	CaptureRecording();
	// The producer sees the finished broadcast picture in its camera array.
	TVNP_ProducerDivizizarCameraWidget* broadcast = TVNP_ProducerDivizizarCameraWidget::GetInstance();
	QR_Render* render = QR_Render::ourRenderer;
	if (broadcast && broadcast->GetFrameCache() && render && IsGuiActive())
	{
		// The whole frame is copied into the whole cache, whatever the two sizes are. This has to
		// be the last step, since the camera array is to show the finished picture.
		const s32 whole[4] = { 0, 0, render->mySettings.myWidth, render->mySettings.myHeight };
		const s32 cache[4] = { 0, 0, broadcast->GetFrameCache()->myWidth, broadcast->GetFrameCache()->myHeight };
		TVNP_ProducerViewRenderer::GetDefault().CopyToFrameCache(broadcast->GetFrameCache(), whole, cache);
	}
}

void TVNP_ProducerGuiHandler::DrawLocalOverlays()
{
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	if (ui && ui->IsIngameMenuOpen())
		return;
	// Nothing to draw leaves the frame's drawing order alone.
	if (!myGuiHiddenFlag && !myLocalStatsFlag && !myDivizizarStatsFlag && !myDrawLocalFlag && !myDivizizarCanvasFlag)
		return;
	PrivMakeFonts();
	// The map and the bar appear locally only while the control room is hidden; otherwise its
	// camera array occupies the screen.
	if (myGuiHiddenFlag)
	{
		PrivDrawMiniMegamap();
		PrivDrawDominationBar();
	}
	if (myStatsOverlay && (myLocalStatsFlag || myDivizizarStatsFlag))
		myStatsOverlay->Draw(true, locStatsRect);
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
		drawer->Flush();
	if (myCanvas && myDrawLocalFlag)
		myCanvas->Draw(locWholeScreen);
	if (myCanvas && (myDrawLocalFlag || myDivizizarCanvasFlag))
		PrivDrawFrame();
}

void TVNP_ProducerGuiHandler::DrawCameras()
{
	if (myCameraManager && IsGuiActive())
		myCameraManager->DrawCameras();
}

void TVNP_ProducerGuiHandler::PrivDrawFrame()
{
	// A band 10 pixels wide in the pencil's colour: around the screen when
	// the drawing is broadcast, along the bottom when it is local only.
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	f32 width = 0.0f;
	f32 height = 0.0f;
	locScreenSize(width, height);
	// Ten pixels as fractions of each axis, so the band is equally thick on all sides: on 1024 x
	// 768 about 0.0098 across and 0.0130 down.
	const f32 bx = 10.0f / width;
	const f32 by = 10.0f / height;
	const f32 bottom[4] = { 0.0f, 1.0f - by, 1.0f, 1.0f };
	drawer->DrawRect(bottom, 0.0f, 0, myPencilColour);
	if (!myDivizizarCanvasFlag)
		return;
	// The side bands stop where the top and bottom ones begin, so a translucent pencil colour does
	// not double up in the corners.
	const f32 bands[3][4] = { { 0.0f, 0.0f, 1.0f, by }, { 0.0f, by, bx, 1.0f - by }, { 1.0f - bx, by, 1.0f, 1.0f - by } };
	for (const auto& band : bands)
		drawer->DrawRect(band, 0.0f, 0, myPencilColour);
}

void TVNP_ProducerGuiHandler::PrivDrawMiniMegamap()
{
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!ourSettings.myShowMiniMegamapFlag || !drawer || (ui && !ui->IsGuiShown()))
		return;
	PLP_MegaMapState* megaMap = myView.GetMegaMap();
	if (megaMap && megaMap->IsOpen())
		return;
	myDrawingMiniMegamapFlag = true;
	// A square of 2/7 of the screen's height in the bottom-left corner.
	f32 width = 0.0f;
	f32 height = 0.0f;
	locScreenSize(width, height);
	// Whole pixels, so that the square and the viewport below agree: at 768 high, 219.4 becomes
	// 219. On a 1024-wide screen the square spans 0 to 0.214 across and starts at 549 / 768 =
	// 0.715 down; the viewport is {0, 549, 219, 219}.
	const f32 side = std::floor(0.2857143f * height);
	const f32 square[4] = { 0.0f, (height - side) / height, side / width, 1.0f };
	FillRect(square, 0x3F000000u);
	if (megaMap)
	{
		const s32 viewport[4] = { 0, s32(height - side), s32(side), s32(side) };
		PrivDrawMiniMegamapOverlay(*megaMap, viewport);
	}
	myDrawingMiniMegamapFlag = false;
}

void TVNP_ProducerGuiHandler::PrivDrawMiniMegamapOverlay(PLP_MegaMapState& aMegaMap, const s32 (&aViewport)[4])
{
	// The strategic map's overlay projected through the map's overview
	// camera over the square: its height and field of view those of the
	// current camera's strategic-map view, the field of view narrowed to
	// 0.8 so that the map fills the square.
	PL3D_World* world = myView.GetVisualWorld();
	QR_View* view = world ? world->GetView() : nullptr;
	PLP_CameraManager* cameras = myView.GetCameraManager();
	const PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
	TVNP_ProducerCameraState overview;
	if (!view || !TVNP_ProducerMegaMapCameraWidget::GetOverview(camera, overview) || overview.myPosition.y <= 0.0f ||
		overview.myFov <= 0.0f)
		return;
	overview.myFov *= 0.8f;
	// Only the overlay's projections read the camera (the world is drawn):
	// the view takes it and its matrices, and gets its own back, without
	// the world's per-frame camera step.
	const QR_Camera frameCamera = view->myCamera;
	TVNP_ProducerCameraWidget::PlaceRenderCamera(view->myCamera, overview, aViewport);
	// The matrices are derived from the camera, so they are rebuilt after every change to it: here
	// for the overview, and once more after the frame's own camera is put back. Skipping the
	// second would leave later projections on the overview.
	PL3D_World::BuildViewMatrices(*view);
	PLP_MegaMapOverlayLinks links;
	myView.MakeMegaMapLinks(links, nullptr);
	if (myMiniMegamapFont >= 0)
		links.myFont = myMiniMegamapFont;
	links.myCameraOutlineFlag = true;
	// The map is flat, so the outline takes x and z of the camera's position; y is the height.
	links.myCameraGround[0] = camera->GetPosition().x;
	links.myCameraGround[1] = camera->GetPosition().z;
	links.myCameraHeading = camera->GetHeading();
	links.myCameraTilt = camera->GetPitch();
	links.myCameraFov = camera->GetFov();
	// The same map state serves the full strategic map. The mini mode is on for this one draw and
	// switched off directly afterwards, so that it does not affect the full map.
	aMegaMap.SetMini(true, true);
	PLP_DrawMegaMap(aMegaMap, links);
	aMegaMap.SetMini(false, false);
	view->myCamera = frameCamera;
	PL3D_World::BuildViewMatrices(*view);
}

void TVNP_ProducerGuiHandler::PrivDrawDominationBar()
{
	const PLP_UIHandler* ui = PLP_UIHandler::GetInstance();
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!ourSettings.myShowDominationBarFlag || !drawer || !ui || !ui->IsGuiShown())
		return;
	// The assault bar first; an assault, which has it, hides the plates.
	PrivDrawAssaultBar();
	if (!ui->ArePlatesShown())
		return;
	f32 width = 0.0f;
	f32 height = 0.0f;
	locScreenSize(width, height);
	const f32* plate = ui->GetDominationRect();
	const f32 l = plate[0];
	const f32 t = plate[1];
	const f32 r = plate[2];
	const f32 b = plate[3];
	// The left team's share; the producer's fixed share stands for it.
	const PLP_DominationBar::Frame frame = PLP_DominationBar::ReadFrame(myView, &myView.GetPlayingTeams());
	f32 share = frame.myLocalIsFirstTeamFlag ? frame.myBalance : 1.0f - frame.myBalance;
	// A negative value means that no share is fixed and the one computed from the balance stands.
	if (frame.myFixedShare >= 0.0f)
		share = frame.myFixedShare;
	share = share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
	// The marker is three pixels wide and has to stay inside the plate, so that width is taken off
	// the travel: share 0 puts its left edge at l, share 1 its right edge at r.
	const f32 split = l + share * (r - l - 3.0f / width);
	const f32 marker[4] = { split, t, split + 3.0f / width, b };
	FillRect(marker, locWhite);
	// The outline, a pixel outside and a pixel inside the plate's edges.
	const f32 px = 1.0f / width;
	const f32 py = 1.0f / height;
	// The horizontal edges reach over the corners and the vertical ones fit between them, so the
	// translucent black is laid down once everywhere.
	const f32 outline[4][4] = { { l - px, t - py, r + px, t + py }, { l - px, b - py, r + px, b + py },
		{ l - px, t + py, l + px, b - py }, { r - px, t + py, r + px, b - py } };
	for (const auto& edge : outline)
		FillRect(edge, 0xBB000000u);
	UpdatePercentTexts(share);
	const f32 rect[4] = { l, t, r, b };
	PrintAligned(rect, myDominanceFont, nullptr, myLeftPercentText.c_str(), locWhite, 0.01f, 0.5f, 0.0f, 0.0f);
	PrintAligned(rect, myDominanceFont, nullptr, myRightPercentText.c_str(), locWhite, 0.99f, 0.5f, 0.0f, 0.0f);
	// The match clock at the top of the plate: the round's time left, as
	// the HUD shows it, while the round runs.
	const TVNP_GameMode* mode = myView.GetClientGameMode();
	// Without a game mode or a running round this is 0 and no clock is drawn; the same holds for
	// the last fraction of a second. 125 seconds show as "2:05".
	const s32 seconds = mode && mode->IsRoundRunning() ? s32(mode->myTimeLeft) : 0;
	if (seconds > 0)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%d:%02d", seconds / 60, seconds % 60);
		PrintAligned(rect, myTimeFont, nullptr, locWide(text).c_str(), locWhite, 0.5f, 0.0f, 0.0f, 0.0f);
	}
	// The team names beside the plate; the local team's highlighted.
	const PLCO_PlayerInfo* own = myView.GetPlayerInfo();
	const PLCO_TeamPair& teams = myView.GetPlayingTeams();
	std::u16string names[2];
	PrivTeamNames(names);
	const std::u16string& leftName = names[0];
	const std::u16string& rightName = names[1];
	// Perimeter marks from the two sides' counts: the common part white,
	// the lead in orange; the left row from the plate's left edge, the
	// right row ending at its right edge, their tops 5 pixels above it.
	if (myPerimeterPointsLine)
	{
		myPerimeterPointsLine->Update();
		const s32 counts[2] = { myPerimeterPointsLine->myCounts[0], myPerimeterPointsLine->myCounts[1] };
		const f32 markTop = t - 5.0f / height;
		for (s32 side = 0; side < 2; ++side)
		{
			// A negative count is taken as none; it would otherwise turn into a huge length in the
			// strings built from it.
			const s32 n = counts[side] > 0 ? counts[side] : 0;
			const s32 m = counts[1 - side] > 0 ? counts[1 - side] : 0;
			// With counts of 5 and 3 the common part is 3: the left row gets three white marks and
			// a lead of two, the right row three white ones and no lead.
			const s32 common = n < m ? n : m;
			const char16_t mark = side == 0 ? u'\u203A' : u'\u2039';
			const std::u16string white(size_t(common), mark);
			const std::u16string lead(size_t(n - common), mark);
			const f32 row[4] = { l, markTop, r, b };
			if (side == 0)
			{
				// The full row is printed in orange and the common part over it in white. All
				// marks of a row are the same character, so the white ones fall exactly on the
				// first orange ones.
				PrintAligned(row, myPerimeterPointsFont, nullptr, (white + lead).c_str(), locHighlight, 0.0f, 0.0f, 0.0f, 0.0f);
				PrintAligned(row, myPerimeterPointsFont, nullptr, white.c_str(), locWhite, 0.0f, 0.0f, 0.0f, 0.0f);
			}
			else
			{
				// Mirrored: the row is aligned to the right, so the white marks cover its right
				// end and the lead sticks out to the left, towards the middle of the plate.
				PrintAligned(row, myPerimeterPointsFont, nullptr, (lead + white).c_str(), locHighlight, 1.0f, 0.0f, 0.0f, 0.0f);
				PrintAligned(row, myPerimeterPointsFont, nullptr, white.c_str(), locWhite, 1.0f, 0.0f, 0.0f, 0.0f);
			}
		}
	}
	// The names use the space from the screen's edge to the plate. Alignments of 0.98 and 0.02 set
	// them against the plate with a small gap, whatever their length.
	const f32 leftRect[4] = { 0.0f, t, l, b };
	const f32 rightRect[4] = { r, t, 1.0f, b };
	PrintAligned(leftRect, myDominanceFont, nullptr, leftName.c_str(),
		own && own->myTeam == teams.myFirstTeam ? locHighlight : locWhite, 0.98f, 0.5f, 0.0f, 0.0f);
	PrintAligned(rightRect, myDominanceFont, nullptr, rightName.c_str(),
		own && own->myTeam == teams.mySecondTeam ? locHighlight : locWhite, 0.02f, 0.5f, 0.0f, 0.0f);
}
