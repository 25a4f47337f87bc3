// The desktop's secret store through libsecret: secrets live in the Secret
// Service of the user's desktop session (GNOME Keyring, KWallet, KeePassXC,
// ...), one item per account, labelled "Torvane online account" and found by
// the attributes "application" = "Torvane" and "account" = the account name.
// Secrets go to the service as UTF-8 and are wiped from the program's own
// buffers after use.
//
// Where no service answers (no session bus, no secret service, a locked
// keyring the user does not open) every call fails quickly or as soon as the
// service gives up, and the caller keeps no secret. Main thread only: the
// calls wait for the service. Start-up makes one store and installs it
// (PLCO_AccountSettings::SetSecretStore); it must outlive that installation.
#pragma once

#include "QC_ISecretStore.h"

class QC_LibSecretStore : public QC_ISecretStore
{
public:
	bool Store(const char* aAccount, const char16_t* aSecret) override;
	bool Lookup(const char* aAccount, QC_Str<char16_t>& aOut) override;
	bool Remove(const char* aAccount) override;
};
