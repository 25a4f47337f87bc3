// Maps the 32-bit key ids of the account messages to key texts.
#pragma once

#include "QC_Types.h"

class QVH_IKeyManager
{
public:
	static constexpr u32 KEY_TEXT_SIZE = 16;

	virtual ~QVH_IKeyManager() {}

	// True with the key text of aKeyId in aKeyTextOut (KEY_TEXT_SIZE
	// characters); false with it emptied.
	virtual bool GetKey(u32 aKeyId, char (&aKeyTextOut)[KEY_TEXT_SIZE]) const = 0;
	virtual void AddKey(u32 aKeyId, const char* aKeyText) = 0;
};
