#include "PL_App.h"

#include "QR_Console.h"

void PL_App::RegisterConsoleCommands(QR_Console& /*aConsole*/)
{
}

bool PL_App::AddAudioToReplay(char* aText, u32 /*anOverlayHash*/)
{
	aText[0] = 0;
	return true;
}
