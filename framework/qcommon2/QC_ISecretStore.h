// The desktop's secret store, as the program sees it: secrets (a remembered
// password) kept by the desktop for the logged-on user, found again by the
// account they belong to. The platform layer implements it (platform/secret
// over libsecret) and start-up installs it with its user; tests install a
// fake. A program without one keeps no secrets between runs.
//
// Implementations never log a secret. Calls may block while the store
// answers; they are made on the main thread only. The store outlives its
// installation; it is not owned by its users.
#pragma once

#include "QC_StrFwd.h"
#include "QC_Types.h"

class QC_ISecretStore
{
public:
	virtual ~QC_ISecretStore() {}

	// Keeps aSecret for aAccount (UTF-8), replacing one stored before. False
	// when no store answers or it refused.
	[[nodiscard]] virtual bool Store(const char* aAccount, const char16_t* aSecret) = 0;
	// The secret kept for aAccount. False, with aOut emptied, when none is
	// kept or no store answers.
	[[nodiscard]] virtual bool Lookup(const char* aAccount, QC_Str<char16_t>& aOut) = 0;
	// Forgets the secret of aAccount. True when none is kept afterwards.
	virtual bool Remove(const char* aAccount) = 0;
};
