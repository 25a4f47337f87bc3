#include "QVH_SingleKeyManager.h"

#include "QC_Debug.h"

#include <cstring>

QVH_SingleKeyManager::QVH_SingleKeyManager() : myKeyTexts(), myKeyIds(), myKeyCount(0)
{
}

QVH_SingleKeyManager::~QVH_SingleKeyManager()
{
	volatile char* texts = &myKeyTexts[0][0];
	for (u32 i = 0; i < sizeof(myKeyTexts); ++i)
		texts[i] = 0;
}

bool QVH_SingleKeyManager::GetKey(u32 aKeyId, char (&aKeyTextOut)[KEY_TEXT_SIZE]) const
{
	std::memset(aKeyTextOut, 0, KEY_TEXT_SIZE);
	for (u32 slot = myKeyCount; slot-- > 0;)
	{
		if (myKeyIds[slot] == aKeyId)
		{
			std::memcpy(aKeyTextOut, myKeyTexts[slot], KEY_TEXT_SIZE);
			return true;
		}
	}
	return false;
}

void QVH_SingleKeyManager::AddKey(u32 aKeyId, const char* aKeyText)
{
	if (myKeyCount >= MAX_KEYS)
	{
		QC_ERROR("key manager full: key %u refused", aKeyId);
		return;
	}
	char* text = myKeyTexts[myKeyCount];
	std::memset(text, 0, KEY_TEXT_SIZE);
	if (aKeyText)
		std::strncpy(text, aKeyText, MAX_KEY_LENGTH);
	myKeyIds[myKeyCount] = aKeyId;
	++myKeyCount;
}
