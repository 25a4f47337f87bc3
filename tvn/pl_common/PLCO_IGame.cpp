#include "PLCO_IGame.h"

PLCO_IGame::PLCO_IGame(bool aServerFlag)
	: myServerFlag(aServerFlag)
	, myExitFlag(false)
	, mySinglePlayerFlag(false)
{
}

PLCO_IGame::~PLCO_IGame() = default;

// Every character of the configured password is compared, whatever the given
// text holds; reading the given text stops at its terminator. The differences
// are gathered without a branch on them.
bool PLCO_IGame::MatchesAdminPassword(const char16_t* aGiven, const char16_t* aConfigured)
{
	if (!aGiven || !aConfigured || aConfigured[0] == 0)
		return false;
	u32 difference = 0;
	std::size_t given = 0;
	std::size_t configured = 0;
	for (; aConfigured[configured] != 0; ++configured)
	{
		const char16_t givenCharacter = aGiven[given];
		difference |= static_cast<u32>(givenCharacter ^ aConfigured[configured]);
		given += givenCharacter != 0 ? 1 : 0;
	}
	// The given text must end where the configured one does.
	difference |= static_cast<u32>(aGiven[given]);
	return difference == 0;
}
