# Precompiled headers for the targets of many sources: the standard library
# parts most files use, nlohmann/json (every component header reaches it
# through the registry) and, for the tests, GoogleTest. Parsing these once per
# target instead of once per file is most of what the two-core CI build saves.
# -DMECHA_PCH=OFF builds without them, which also shows a file that forgot an
# include the precompiled header was hiding.
option(MECHA_PCH "Precompile the heavy common headers of the libraries and the tests" ON)

set(MECHA_PCH_COMMON
  <algorithm> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
  <vector> <nlohmann/json.hpp>)

# mecha_precompile(TARGET [TESTS]): TESTS adds GoogleTest and GoogleMock.
function(mecha_precompile target)
  if(NOT MECHA_PCH)
    return()
  endif()
  set(headers ${MECHA_PCH_COMMON})
  if("TESTS" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
