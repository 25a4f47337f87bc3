// A key manager with room for two keys (texts cut to 13 characters). With
// two keys the second one is looked at first; a third AddKey is refused with
// an error line.
#pragma once

#include "QVH_IKeyManager.h"

class QVH_SingleKeyManager : public QVH_IKeyManager
{
public:
	static constexpr u32 MAX_KEYS = 2;
	static constexpr u32 MAX_KEY_LENGTH = 13;

	QVH_SingleKeyManager();
	~QVH_SingleKeyManager() override;

	bool GetKey(u32 aKeyId, char (&aKeyTextOut)[KEY_TEXT_SIZE]) const override;
	void AddKey(u32 aKeyId, const char* aKeyText) override;

private:
	char myKeyTexts[MAX_KEYS][KEY_TEXT_SIZE];
	u32 myKeyIds[MAX_KEYS];
	u32 myKeyCount;
};
