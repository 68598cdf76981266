// libcurl, loaded the first time a worker fetches a web page: linked into the
// program it would bring its TLS, SSH, LDAP and Kerberos libraries into every
// start-up. Only the calls the program makes are looked up.
#pragma once

#include <curl/curl.h>

namespace marlo {

struct CurlLibrary {
  decltype(curl_easy_init)* easy_init;
  decltype(curl_easy_escape)* easy_escape;
  decltype(curl_free)* free;
  decltype(curl_slist_append)* slist_append;
  decltype(curl_slist_free_all)* slist_free_all;
  decltype(curl_easy_setopt)* easy_setopt;
  decltype(curl_easy_perform)* easy_perform;
  decltype(curl_easy_getinfo)* easy_getinfo;
  decltype(curl_easy_cleanup)* easy_cleanup;
  decltype(curl_easy_strerror)* easy_strerror;
};

// libcurl.so.4, loaded and globally initialised on the first call (any
// thread). Null when it cannot be loaded; that is reported once on stderr.
const CurlLibrary* Curl();

}  // namespace marlo
