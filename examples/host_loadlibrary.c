/* A Windows host that loads signlink.dll at run time, as VB6, Delphi and C# hosts
 * do: LoadLibrary, then GetProcAddress by the undecorated export names. It writes
 * "Hello" into RAM variable 3 through the VRAM command of CmdSet.cfg, sends the
 * frame and prints the sign's reply. The same source builds 32-bit (the exports
 * are __stdcall there: SIGNLINK_CALL) and 64-bit.
 * Build: i686-w64-mingw32-gcc host_loadlibrary.c -I<folder of signlink.h> -o host32.exe */
#include <stdio.h>
#include <windows.h>

#include "signlink.h"

typedef int32_t(SIGNLINK_CALL* OpenSfFn)(void);
typedef int32_t(SIGNLINK_CALL* CloseSfFn)(void);
typedef int32_t(SIGNLINK_CALL* CmdSetFn)(const char*, int32_t, const char*, int32_t);
typedef int32_t(SIGNLINK_CALL* Cmd2FrameFn)(const char*);
typedef int32_t(SIGNLINK_CALL* SendFn)(int32_t, int32_t);
typedef int32_t(SIGNLINK_CALL* GetReturnValueFn)(int32_t*, int32_t*, uint8_t*);

/* The export `name`, or NULL after saying which one is missing. */
static FARPROC find(HMODULE library, const char* name)
{
    FARPROC function = GetProcAddress(library, name);
    if (!function) printf("signlink.dll has no export %s\n", name);
    return function;
}

static int check(const char* what, int32_t code)
{
    printf("%s: %d\n", what, (int)code);
    return code == SF_OK;
}

int main(void)
{
    HMODULE library = LoadLibraryA("signlink.dll");
    if (!library) {
        printf("cannot load signlink.dll (error %lu)\n", (unsigned long)GetLastError());
        return 1;
    }
    /* Through a cast to a generic function first: FARPROC and the typed pointers differ. */
    OpenSfFn openSf = (OpenSfFn)(void (*)(void))find(library, "OpenSF");
    CloseSfFn closeSf = (CloseSfFn)(void (*)(void))find(library, "CloseSF");
    CmdSetFn cmdSet = (CmdSetFn)(void (*)(void))find(library, "CmdSet");
    Cmd2FrameFn cmd2Frame = (Cmd2FrameFn)(void (*)(void))find(library, "Cmd2Frame");
    SendFn send = (SendFn)(void (*)(void))find(library, "Send");
    GetReturnValueFn getReturnValue = (GetReturnValueFn)(void (*)(void))find(library, "SF_GetReturnValue");
    int ok = openSf && closeSf && cmdSet && cmd2Frame && send && getReturnValue;
    printf("signlink.dll loaded as a %d-bit library\n", (int)(sizeof(void*) * 8));

    ok = ok && check("OpenSF", openSf());
    int opened = ok;
    ok = ok && check("CmdSet", cmdSet("VRAM", 4, "Hello", 0)) && check("Cmd2Frame", cmd2Frame("VRAM")) &&
         check("Send", send(0, 0));
    if (ok) {
        static uint8_t reply[20480];
        int32_t frame = 0;
        int32_t length = 0;
        const int32_t answered = getReturnValue(&frame, &length, reply);
        printf("frames %d, answered %d, reply:", (int)frame, (int)answered);
        for (int32_t i = 0; i < length; ++i) printf(" %02X", reply[i]);
        printf("\n");
        ok = answered == frame && length >= 9 && reply[8] == 0x00; /* status 00 after the command */
    }
    if (opened) check("CloseSF", closeSf());
    FreeLibrary(library);
    return ok ? 0 : 1;
}
