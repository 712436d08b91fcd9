# Post-processes protoc's C++ output in place:  cmake -DHEADER=x.pb.h -DSOURCE=x.pb.cc -P protoc_fixup.cmake
#
# 1. The proto package `public` is a C++ keyword: its C++ namespace becomes `public_`.
#    Only C++ code is rewritten (`namespace public {`, `::public::`); the serialized
#    descriptors and full type names ("public.Item") stay as they are.
# 2. A field whose C++ name is a libc macro (`errNo` -> `errno`) cannot have an accessor
#    `errno()`. Its accessor family gets a trailing underscore, the way protoc treats
#    C++ keywords: `errno_()`, `set_errno_()`, `clear_errno_()`, ... The wire name, the
#    field number and the descriptor are unchanged. Lines holding string literals (the
#    serialized descriptor) are never touched.
# 3. A singular float or double is written, sized and merged when it compares unequal to 0
#    (protoc 3.21 tests its bit pattern): -0.0 is left out like 0.0, NaN is written.
# 4. Includes of generated headers take the "proto/" prefix ("game/x.pb.h" -> "proto/game/x.pb.h").
cmake_minimum_required(VERSION 3.25)

set(macro_names errno)
set(accessor_prefixes
  "set_allocated_|unsafe_arena_set_allocated_|unsafe_arena_release_|set_|clear_|has_|mutable_|release_|add_|_internal_set_|_internal_has_|_internal_mutable_|_internal_add_|_internal_")

foreach(file IN ITEMS "${HEADER}" "${SOURCE}")
  file(READ "${file}" text)
  set(original "${text}")

  string(REPLACE "namespace public {" "namespace public_ {" text "${text}")
  string(REPLACE "// namespace public\n" "// namespace public_\n" text "${text}")
  string(REPLACE "::public::" "::public_::" text "${text}")

  string(REGEX REPLACE "#include \"([A-Za-z0-9_/]+\\.pb\\.h)\"" "#include \"proto/\\1\"" text "${text}")

  string(REGEX REPLACE "if \\(raw_([A-Za-z0-9_]+) != 0\\) {" "if (tmp_\\1 != 0) {" text "${text}")

  set(needs_macro_fix FALSE)
  foreach(name IN LISTS macro_names)
    if(text MATCHES "${name}(_size|)\\(")
      set(needs_macro_fix TRUE)
    endif()
  endforeach()

  if(needs_macro_fix)
    # Split into lines without letting CMake's list syntax see ';', '[', ']' or '\'.
    string(REPLACE "\\" "@BS@" text "${text}")
    string(REPLACE ";" "@SC@" text "${text}")
    string(REPLACE "[" "@LB@" text "${text}")
    string(REPLACE "]" "@RB@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(text "")
    set(first TRUE)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "\"")
        foreach(name IN LISTS macro_names)
          # A leading blank gives the first token a left neighbour; it is removed below.
          string(REGEX REPLACE "([^A-Za-z0-9_])(${accessor_prefixes}|)${name}(_size|)\\("
                 "\\1\\2${name}_\\3(" line " ${line}")
          string(SUBSTRING "${line}" 1 -1 line)
        endforeach()
      endif()
      if(first)
        set(text "${line}")
        set(first FALSE)
      else()
        string(APPEND text "\n${line}")
      endif()
    endforeach()
    string(REPLACE "@RB@" "]" text "${text}")
    string(REPLACE "@LB@" "[" text "${text}")
    string(REPLACE "@SC@" ";" text "${text}")
    string(REPLACE "@BS@" "\\" text "${text}")
  endif()

  if(NOT text STREQUAL original)
    file(WRITE "${file}" "${text}")
  endif()
endforeach()
