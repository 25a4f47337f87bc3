// QN_Curl: the functions of libcurl that the HTTP requester calls, loaded
// the first time a requester is made. Linked into every program and test
// instead, libcurl and the thirty libraries it loads in turn (TLS, HTTP/2,
// LDAP, Kerberos...) cost each process several milliseconds of start-up,
// before main, which a run that fetches nothing never needed.
#pragma once

#include <curl/curl.h>

// The functions are called through the members below, not through libcurl's
// type-checking macros of the same names.
#undef curl_easy_setopt
#undef curl_easy_getinfo
#undef curl_share_setopt

#define QN_CURL_FUNCTIONS(F) \
	F(curl_easy_cleanup) \
	F(curl_easy_getinfo) \
	F(curl_easy_init) \
	F(curl_easy_setopt) \
	F(curl_easy_strerror) \
	F(curl_global_cleanup) \
	F(curl_global_init) \
	F(curl_multi_add_handle) \
	F(curl_multi_cleanup) \
	F(curl_multi_info_read) \
	F(curl_multi_init) \
	F(curl_multi_perform) \
	F(curl_multi_remove_handle) \
	F(curl_multi_strerror) \
	F(curl_share_cleanup) \
	F(curl_share_init) \
	F(curl_share_setopt)

struct QN_Curl
{
	// The functions, loaded on the first call (from any thread); null when
	// libcurl or a function of it cannot be loaded, which the first call logs
	// as an error. The library stays loaded until the process ends.
	static const QN_Curl* Get();

	// Each function under its own name: curl->curl_easy_init().
#define QN_CURL_MEMBER(aName) decltype(&::aName) aName = nullptr;
	QN_CURL_FUNCTIONS(QN_CURL_MEMBER)
#undef QN_CURL_MEMBER

private:
	bool PrivLoad();
};
