#include "PLCO_IGame.h"

PLCO_IGame::PLCO_IGame(bool aServerFlag)
	: myServerFlag(aServerFlag)
	, myExitFlag(false)
	, mySinglePlayerFlag(false)
{
}

PLCO_IGame::~PLCO_IGame() = default;

u32 PLCO_IGame::MakeOrderFlags(bool aBackwardsFlag, bool aQueuedFlag, s32 aPathType)
{
	const u32 pathBits = aPathType >= 0 && aPathType < static_cast<s32>(NUM_PATH_TYPES) ? static_cast<u32>(aPathType + 1) << ORDER_PATH_TYPE_SHIFT : 0u;
	return (aBackwardsFlag ? ORDER_BACKWARDS : 0u) | (aQueuedFlag ? ORDER_QUEUED : 0u) | pathBits;
}

bool PLCO_IGame::ReadOrderPathType(u32 someFlags, s32& aPathType)
{
	const u32 value = (someFlags & ORDER_PATH_TYPE_BITS) >> ORDER_PATH_TYPE_SHIFT;
	if (value > NUM_PATH_TYPES)
		return false;
	aPathType = static_cast<s32>(value) - 1;
	return true;
}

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
