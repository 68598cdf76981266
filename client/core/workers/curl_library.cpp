/*
 * Loads libcurl on the first call to Curl and hands out its functions through one table, or null
 * when the library or any function is missing; loading and global initialisation happen once per
 * process.
 */
#include "client/core/workers/curl_library.h"

#include "client/core/workers/on_demand_library.h"

namespace marlo {
namespace {

struct LoadedCurl {
  OnDemandLibrary library{"libcurl.so.4"};
  // The braced list fills CurlLibrary's members in declaration order, so the look-ups must stay in
  // that order.
  CurlLibrary api{
      library.resolve("curl_easy_init"),      library.resolve("curl_easy_escape"),
      library.resolve("curl_free"),           library.resolve("curl_slist_append"),
      library.resolve("curl_slist_free_all"), library.resolve("curl_easy_setopt"),
      library.resolve("curl_easy_perform"),   library.resolve("curl_easy_getinfo"),
      library.resolve("curl_easy_cleanup"),   library.resolve("curl_easy_strerror"),
  };

  LoadedCurl() {
    decltype(curl_global_init)* globalInit = library.resolve("curl_global_init");
    if (library.usable()) globalInit(CURL_GLOBAL_DEFAULT);
  }
};

}  // namespace

const CurlLibrary* Curl() {
  static LoadedCurl curl;
  return curl.library.available("QQ nicknames and marketplace orders are not fetched") ? &curl.api : nullptr;
}

}  // namespace marlo
