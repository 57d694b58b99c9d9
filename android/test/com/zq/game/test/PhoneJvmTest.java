package com.zq.game.test;

import com.zq.game.engine.GameEngine;
import com.zq.game.utils.GameExit;
import com.zq.game.utils.JavaCallJni;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;

/**
 * The native library as a phone runs it: the resource package copied among the application's files
 * and no loose assets at all, music the player switched off, focus changes, and leaving the game.
 * Usage: PhoneJvmTest LIBRARY PACKAGE WRITABLE
 */
public final class PhoneJvmTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static String scene() {
        for (String part : GameEngine.nativeState().split(" "))
            if (part.startsWith("scene=")) return part.substring(6);
        return "";
    }

    public static void main(String[] args) throws Exception {
        String library = args[0], pack = args[1], writable = args[2];
        System.setProperty("reefshot.writable", writable);
        int[] finished = {0};
        GameExit.install(() -> finished[0]++);

        // The application copies the package out of its assets into its own files at first start.
        Path files = Files.createDirectories(Paths.get(writable, "files"));
        Path copy = files.resolve("brinka_pack");
        Files.copy(Paths.get(pack), copy, StandardCopyOption.REPLACE_EXISTING);
        Path looseAssets = Files.createDirectories(Paths.get(writable, "no-assets"));

        GameEngine.load(library);
        check(GameEngine.nativeUsePackage(copy.toString()), "the package is taken from the application's files");
        check(!GameEngine.nativeUsePackage(files.resolve("missing_pack").toString()), "a missing package is refused");
        // No file at all in the package's place: refused at once, and the package taken stays in use.
        Path pipe = files.resolve("pipe_pack");
        check(new ProcessBuilder("mkfifo", pipe.toString()).start().waitFor() == 0, "a named pipe is made");
        for (String odd : new String[] {pipe.toString(), files.toString(), "/dev/zero"})
            check(!GameEngine.nativeUsePackage(odd), odd + " is refused as a package");
        check(GameEngine.nativeStartHeadless(looseAssets.toString(), writable + "/", 1136, 640), "the game starts");
        GameEngine.nativeRunFrames(30);
        check("title".equals(scene()), "the title scene shows: " + GameEngine.nativeState());

        // The player switches the music off on the title scene; nothing brings it back.
        GameEngine.nativePressMusicSwitch();
        GameEngine.nativePressStart();
        for (int i = 0; i < 600 && !"game".equals(scene()); i++) GameEngine.nativeRunFrames(10);
        check("game".equals(scene()), "the round starts with every table read from the package: "
                + GameEngine.nativeState());
        check(!GameEngine.nativeMusicPlaying(), "loading the round keeps the music off");
        JavaCallJni.handleOnWindowFocusChanged(false);
        GameEngine.nativeRunFrames(2);
        JavaCallJni.handleOnWindowFocusChanged(true);
        GameEngine.nativeRunFrames(2);
        check(!GameEngine.nativeMusicPlaying(), "regaining focus keeps the music off");

        // Leaving saves the record afresh, ends the loop and finishes the activity.
        Path save = Paths.get(writable, "msg", "msg.json");
        Files.deleteIfExists(save);
        GameEngine.nativeExitGame();
        check(Files.exists(save) && new String(Files.readAllBytes(save), StandardCharsets.UTF_8).contains("\"coins\""),
                "leaving saves the player record");
        check(GameEngine.nativeRunFrames(5) <= 1, "leaving ends the main loop");
        check(GameExit.finishCalls() == 1 && finished[0] == 1, "leaving finishes the activity once: "
                + GameExit.finishCalls());
        System.out.println(failures == 0 ? "jvm phone test: passed" : "jvm phone test: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
