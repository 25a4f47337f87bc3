/*
 * Binds the handler to its GUI through the base constructor.
 */
#include "PL_MenuSingleplayerHandler.h"

PL_MenuSingleplayerHandler::PL_MenuSingleplayerHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Menu_Singleplayer")
{
}
