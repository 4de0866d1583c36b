# What to tell the user of the outside components that were not found, once
# find_package(TQX), find_package(ATL) and find_package(IWcfBridge) have run:
# for each one missing, what it is, what was looked for and where, and what
# to set. The library's own build and its installed package both say it so.
#
#   vdi_missing_components(<out>)   <out>: one line a missing component, or
#                                   empty where every one was found

# The names a library is looked for by on this platform, "libX.so or libX.a".
function(_vdi_library_names out name)
  set(names "")
  foreach(prefix IN LISTS CMAKE_FIND_LIBRARY_PREFIXES)
    foreach(suffix IN LISTS CMAKE_FIND_LIBRARY_SUFFIXES)
      list(APPEND names "${prefix}${name}${suffix}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names " or " names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Appends to the list <out> the line for one component: `what` it is, the
# `root` variable that names its folder, what that folder holds (`holds`),
# and `wanted`, what was not found in it.
function(_vdi_missing out what root holds wanted)
  if(NOT ${root})
    set(line "${what}: ${wanted} not found where CMake looks by default: set ${root} to ${holds}")
  elseif(NOT IS_DIRECTORY "${${root}}")
    set(line "${what}: ${root} is ${${root}}, which is not a folder: set it to ${holds}")
  else()
    set(line "${what}: ${root} is ${${root}}, which holds no ${wanted}: set it to ${holds}")
  endif()
  set(${out} ${${out}} "${line}" PARENT_SCOPE)
endfunction()

function(vdi_missing_components out)
  set(missing "")
  if(NOT TQX_FOUND)
    set(wanted "")
    if(NOT TQX_INCLUDE_DIR)
      list(APPEND wanted "tqx/TQXGUID.h (in include/)")
    endif()
    foreach(name TQXCore TQXFunctionalityCore)
      if(NOT TQX_${name}_LIBRARY)
        _vdi_library_names(names ${name})
        list(APPEND wanted "${names} (in lib/ or lib32/)")
      endif()
    endforeach()
    list(JOIN wanted ", " wanted)
    _vdi_missing(missing "the agent framework" TQX_ROOT "its installation prefix" "${wanted}")
  endif()
  if(NOT ATL_FOUND)
    _vdi_missing(missing "ATL's string class" ATL_ROOT "the folder of its headers, or its prefix"
      "atlstr.h (in it, include/ or atlmfc/include/)")
  endif()
  if(NOT IWcfBridge_FOUND)
    _vdi_missing(missing "the bridge's records" IWCFBRIDGE_ROOT
      "the folder of its headers, or its prefix" "IWcfBridge.h (in it or include/)")
  endif()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()
