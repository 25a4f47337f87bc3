// The program `tvn`: the process entry hands over to the start-up sequence
// (Pelrane/app/program/TVN_PC.h), which returns the process's exit status.
#include "TVN_PC.h"

int main(int aArgCount, char** aArgs)
{
	return WinMain_PC(aArgCount, aArgs);
}
