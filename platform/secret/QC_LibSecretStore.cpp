/*
 * Keeps, finds and forgets one password per account by calling libsecret's blocking functions with
 * a shared schema and the same two attributes. Each call checks its account name first, then turns
 * the service's answer into a plain true or false, logging any error on the way. Text is converted
 * between UTF-16 on the caller's side and UTF-8 on the service's.
 */
#include "QC_LibSecretStore.h"

#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"

#include <libsecret/secret.h>

namespace
{
	const char* const APPLICATION = "Torvane";
	const char* const ITEM_LABEL = "Torvane online account";

	const SecretSchema* GetSchema()
	{
		static const SecretSchema ourSchema = {
			"org.torvane.OnlineAccount",
			SECRET_SCHEMA_NONE,
			{
				{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
				{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
				{nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
			},
			0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
		};
		return &ourSchema;
	}

	// Logs the service's answer (never a secret) and frees it.
	void LogFailure(const char* anOperation, GError* anError)
	{
		QC_LOG("The desktop's secret store could not %s: %s", anOperation, anError && anError->message ? anError->message : "no answer");
		if (anError)
			g_error_free(anError);
	}
}

bool QC_LibSecretStore::Store(const char* aAccount, const char16_t* aSecret)
{
	if (!aAccount || !aAccount[0] || !aSecret)
		return false;
	QC_Str<char> secret;
	QC_WideToUtf8(secret, aSecret);
	GError* error = nullptr;
	gboolean storedFlag = secret_password_store_sync(GetSchema(), SECRET_COLLECTION_DEFAULT, ITEM_LABEL,
		secret.GetText(), nullptr, &error, "application", APPLICATION, "account", aAccount, nullptr);
	// Wiped before the result is looked at, so the failure path does not skip it.
	secret.Wipe();
	if (!storedFlag)
	{
		LogFailure("keep a password", error);
		return false;
	}
	return true;
}

bool QC_LibSecretStore::Lookup(const char* aAccount, QC_Str<char16_t>& aOut)
{
	// Cleared before any check, so a failed lookup never leaves the caller's earlier text in
	// place.
	aOut.Wipe();
	aOut = u"";
	if (!aAccount || !aAccount[0])
		return false;
	GError* error = nullptr;
	gchar* secret = secret_password_lookup_sync(GetSchema(), nullptr, &error,
		"application", APPLICATION, "account", aAccount, nullptr);
	if (error)
	{
		LogFailure("look up a password", error);
		if (secret)
			secret_password_free(secret);
		return false;
	}
	// No error and no text means the service answered but holds nothing for this account, so
	// nothing is logged.
	if (!secret)
		return false;
	QC_Utf8ToWide(aOut, secret);
	// secret_password_free wipes the text before freeing it.
	secret_password_free(secret);
	return true;
}

bool QC_LibSecretStore::Remove(const char* aAccount)
{
	// Nothing is ever stored under an empty name, so there is nothing left to forget.
	if (!aAccount || !aAccount[0])
		return true;
	GError* error = nullptr;
	secret_password_clear_sync(GetSchema(), nullptr, &error, "application", APPLICATION, "account", aAccount, nullptr);
	// The error decides, not the return value, which is also false when no item matched. Removing
	// an account twice therefore succeeds both times.
	if (error)
	{
		LogFailure("forget a password", error);
		return false;
	}
	return true;
}
