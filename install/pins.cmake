# The download pins (digests and sizes) live in data files under resources/pins and become build
# constants here. A pin that is still zero (its real value was not known where the file was last
# regenerated, see scripts/download-pins) is reported at every configure, and refused when
# ZELVAN_RELEASE is on, so that no release ships a pin that can never match.

function(zelvan_pin_field json out)
  string(JSON value GET "${json}" ${ARGN})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Text fields become C++ string literals, so only plain path characters are accepted.
function(zelvan_check_pin_text what value)
  if(NOT value MATCHES "^[A-Za-z0-9._/*+-]*$")
    message(FATAL_ERROR "pins: ${what} \"${value}\" holds characters a pin never has")
  endif()
endfunction()

function(zelvan_check_pin what sha256 size)
  string(LENGTH "${sha256}" length)
  if(NOT sha256 MATCHES "^[0-9a-f]+$" OR NOT length EQUAL 64)
    message(FATAL_ERROR "pins: ${what} has no valid SHA-256 digest (\"${sha256}\")")
  endif()
  if(NOT size MATCHES "^[0-9]+$")
    message(FATAL_ERROR "pins: ${what} has no valid size (\"${size}\")")
  endif()
  if(sha256 MATCHES "^0+$" OR size EQUAL 0)
    if(ZELVAN_RELEASE)
      message(FATAL_ERROR "pins: ${what} is not known yet (zero digest or size); "
                          "run scripts/download-pins where the network is open")
    endif()
    message(WARNING "pins: ${what} is not known yet (zero digest or size): its download can "
                    "never be verified in this build. Run scripts/download-pins before a release.")
  endif()
endfunction()

function(zelvan_voice_pins file output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} json)
  string(JSON count LENGTH "${json}" assets)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "pins: ${file} must list the model and the library")
  endif()
  set(items "")
  foreach(i 0 1)
    foreach(field name path sha256 size top sub dest)
      zelvan_pin_field("${json}" ${field} assets ${i} ${field})
      zelvan_check_pin_text("${file} ${field}" "${${field}}")
    endforeach()
    zelvan_check_pin("speech ${name} archive" "${sha256}" "${size}")
    string(APPEND items "    VupaVoiceAsset{\"${path}\", \"${sha256}\", ${size}, \"${top}\", "
                        "\"${sub}\", \"${dest}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from resources/pins/voice.json by install/pins.cmake; edit that file instead.
#pragma once

#include \"voice_files.h\"

namespace zelvan {

inline const std::array<VupaVoiceAsset, 2> kVoicePins = {
${items}};

}  // namespace zelvan
")
endfunction()

function(zelvan_runtime_pins file output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} json)
  zelvan_pin_field("${json}" library library)
  zelvan_check_pin_text("${file} library" "${library}")
  string(JSON wheel_type TYPE "${json}" wheel)
  set(path "")
  set(sha256 "")
  set(size 0)
  set(members "")
  if(wheel_type STREQUAL "OBJECT")
    foreach(field path sha256 size members)
      zelvan_pin_field("${json}" ${field} wheel ${field})
      zelvan_check_pin_text("${file} ${field}" "${${field}}")
    endforeach()
    zelvan_check_pin("translation run-time package" "${sha256}" "${size}")
  endif()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from resources/pins/mt-runtime.json by install/pins.cmake; edit that file instead.
#pragma once

#include <cstdint>

namespace zelvan {

inline constexpr const char *kRuntimeLibrary = \"${library}\";
inline constexpr const char *kRuntimeUrl = \"${path}\";
inline constexpr const char *kRuntimeSha256 = \"${sha256}\";
inline constexpr std::int64_t kRuntimeSize = ${size};
inline constexpr const char *kRuntimeMembers = \"${members}\";

}  // namespace zelvan
")
endfunction()
