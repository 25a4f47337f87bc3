/*
 * Registers the makers that build the options pages by row number. The makers are lambdas that
 * share one graphics state through a shared_ptr, so it lives as long as any maker or handler
 * holding it. Pages that edit options get them through the live helper, which brings the state up
 * to date first.
 */
#include "PL_OptionsScreens.h"

#include "PL_FrontEndContext.h"
#include "PL_GraphicsOptionsState.h"
#include "PL_OptionsAudioHandler.h"
#include "PL_OptionsControlsAdvancedHandler.h"
#include "PL_OptionsControlsBasicHandler.h"
#include "PL_OptionsControlsPopupHandler.h"
#include "PL_OptionsGameHandler.h"
#include "PL_OptionsModHandler.h"
#include "PL_OptionsVisualAdvancedHandler.h"
#include "PL_OptionsVisualHandler.h"
#include "PL_ScreenRows.h"
#include "PL_VerifyGfxOptionsHandler.h"

#include <memory>

void PL_AddOptionsScreens(PL_ScreenRows& aRows)
{
	// One state for the rows of one screen set; its live options are the
	// context's, made when the first row is.
	auto state = std::make_shared<PL_GraphicsOptionsState>();
	// A context with game options replaces the state's pointer; one without leaves the pointer the
	// state already has, so pages still get that set.
	auto live = [state](const PL_FrontEndContext& aContext) {
		if (aContext.myGameOptions)
			state->myLive = aContext.myGameOptions;
		return state->myLive;
	};
	// This handler takes the whole state, not the options pointer, so live is called just to set
	// myLive before the handler is built.
	aRows.AddMaker(27, [state, live](const PL_FrontEndContext& aContext) {
		(void)live(aContext);
		return std::unique_ptr<QG_Handler>(new PL_OptionsVisualHandler(aContext, state));
	});
	aRows.AddMaker(28, [state, live](const PL_FrontEndContext& aContext) {
		(void)live(aContext);
		return std::unique_ptr<QG_Handler>(new PL_VerifyGfxOptionsHandler(aContext, state));
	});
	aRows.AddMaker(29, [live](const PL_FrontEndContext& aContext) {
		return std::unique_ptr<QG_Handler>(new PL_OptionsGameHandler(aContext, live(aContext)));
	});
	aRows.Add<PL_OptionsModHandler>(30);
	aRows.Add<PL_OptionsVisualAdvancedHandler>(32);
	aRows.AddMaker(31, [live](const PL_FrontEndContext& aContext) {
		return std::unique_ptr<QG_Handler>(new PL_OptionsAudioHandler(aContext, live(aContext)));
	});
	aRows.Add<PL_OptionsControlsPopupHandler>(33);
	aRows.AddMaker(34, [live](const PL_FrontEndContext& aContext) {
		return std::unique_ptr<QG_Handler>(new PL_OptionsControlsBasicHandler(aContext, live(aContext)));
	});
	aRows.Add<PL_OptionsControlsAdvancedHandler>(35);
}
