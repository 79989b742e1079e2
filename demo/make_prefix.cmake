# Makes the demonstration machine: a prefix whose drive E: is a CD-ROM
# drive holding a few animation files, with the player in its system
# folder. Run as: cmake -DPREFIX=... -DCD=... -DPLAYER=... -P make_prefix.cmake
file(REMOVE_RECURSE ${PREFIX} ${CD})
file(MAKE_DIRECTORY ${PREFIX}/drive_c/WINDOWS/SYSTEM ${CD})
file(WRITE ${PREFIX}/machine.ini "[Drives]\r\nC=drive_c\r\nE=${CD}\r\n[Types]\r\nE=cdrom\r\n[Display]\r\nWidth=800\r\nHeight=600\r\n")
foreach(name AURORA COMET NEBULA TIDES)
  string(REPEAT "${name} " 20000 body)
  file(WRITE ${CD}/${name}.OA "${body}")
endforeach()
file(COPY ${PLAYER} DESTINATION ${PREFIX}/drive_c/WINDOWS/SYSTEM)
