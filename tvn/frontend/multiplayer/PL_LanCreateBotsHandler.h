// PL_LanCreateBotsHandler: the common part of the four LAN bot set-up
// screens, pop-ups over the server settings screen that choose how
// computer players take part: none, automatic even teams, players against
// bots, or bots placed by hand. Each screen edits its part of the
// application's bot options; OK (or Enter) writes it and makes its mode the
// current one, Escape closes the screen without saving, and the bot-mode
// combo switches to the screen of another mode. When a running match's bot
// container was given bot options, OK hands the new options to it.
//
// Widgets are looked up on every activation; while one is missing the
// screen does not activate and its events are refused. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class Ice;
class QG_Button;
class QG_ComboBox;
class TVNO_BotOptions;
struct PL_FrontEndContext;

class PL_LanCreateBotsHandler : public QG_Handler
{
public:
	// The GUI of a bot mode's screen; null for another mode.
	static const char* GetScreenName(s32 aBotMode);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return myHasWidgetsFlag; }

protected:
	PL_LanCreateBotsHandler(const PL_FrontEndContext& aContext, s32 aBotMode);

	// The screen's own widgets; false when one is missing.
	virtual bool PrivFindFurtherWidgets() { return true; }
	// Shows the stored options.
	virtual void PrivFill() {}
	// Writes the screen's choices into the bot options (the mode is set
	// afterwards).
	virtual void PrivWriteOptions() {}
	// The screen's further events; false is an error.
	virtual bool PrivHandleFurther(QG_Event& /*anEvent*/) { return true; }

	// Writes the options and the mode, then hands them to a running match's
	// bot container; false when it refuses them.
	bool PrivSetBotMode();
	std::u16string PrivText(const char* aKey) const;
	std::u16string PrivDifficultyText(s32 aDifficulty) const;

	const Ice* myGameText;
	TVNO_BotOptions* myBotOptions;
	const s32 myBotMode;
	bool myHasWidgetsFlag = false;
	QG_ComboBox* myBotModeCombo = nullptr;
	QG_Button* myOkButton = nullptr;
};
