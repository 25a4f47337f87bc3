// PLCO_CloudType: one kind of cloud (smoke, gas and the like) that the cloud
// code creates from its data and keeps in a list, found by its name hash.
// The record owns its name text.
//
// Main thread only, like the cloud code that owns it.
#pragma once

#include "PLCO_Named.h"
#include "QC_Str.h"

class PLCO_CloudType : public PLCO_Named<unsigned int>
{
public:
	// The name hash is the key; aNameText (null: empty) is copied.
	PLCO_CloudType(unsigned int aNameHash, const char* aNameText);
	~PLCO_CloudType() override;

	const char* GetNameText() const { return myNameText; }

private:
	QC_Str<char> myNameText;
};
