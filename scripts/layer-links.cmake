# The link graph of the build, for scripts/check-layers.sh --links: included by the top
# CMakeLists.txt, tessaron_write_layer_links(<file>) writes to <file>, once every folder is
# configured, one line per library tessaron_* of the build:
#     <library> <its CMakeLists.txt, from the top> <the libraries tessaron_* it links directly>
# Its direct links are what target_link_libraries gave it, PUBLIC, PRIVATE or INTERFACE; an alias is
# written as the library it names, and a library named inside a generator expression counts too.

function(_tessaron_targets_in directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        _tessaron_targets_in(${subdirectory} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_tessaron_layer_links_now file)
    _tessaron_targets_in(${CMAKE_SOURCE_DIR} targets)
    set(text "")
    foreach(target IN LISTS targets)
        if(NOT target MATCHES "^tessaron_")
            continue()
        endif()
        set(items)
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(value ${target} ${property})
            if(value)
                list(APPEND items ${value})
            endif()
        endforeach()
        # Each name in an item: the item itself, or the names inside $<LINK_ONLY:…> and the like.
        set(linked)
        foreach(item IN LISTS items)
            string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" names "${item}")
            foreach(name IN LISTS names)
                if(TARGET ${name})
                    get_target_property(aliased ${name} ALIASED_TARGET)
                    if(aliased)
                        set(name ${aliased})
                    endif()
                endif()
                if(name MATCHES "^tessaron_")
                    list(APPEND linked ${name})
                endif()
            endforeach()
        endforeach()
        if(linked)
            list(REMOVE_DUPLICATES linked)
        endif()
        list(JOIN linked " " linked)
        get_target_property(directory ${target} SOURCE_DIR)
        file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${directory}/CMakeLists.txt)
        string(APPEND text "${target} ${where} ${linked}\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()

function(tessaron_write_layer_links file)
    # A deferred call reads its arguments' variables when it runs: the file goes in as text now.
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _tessaron_layer_links_now [[${file}]])")
endfunction()
