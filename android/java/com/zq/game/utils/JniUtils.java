package com.zq.game.utils;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.UUID;

/** Device identity for the game. */
public final class JniUtils {
    private JniUtils() {}

    private static String cached;

    /**
     * A number that stays the same for this installation: made once and kept in the folder of the
     * "reefshot.writable" property (the working folder without it).
     */
    public static synchronized String androidGetHardwareNum() {
        if (cached != null) return cached;
        Path file = Paths.get(System.getProperty("reefshot.writable", "."), "hardware_num");
        try {
            if (Files.exists(file)) {
                String kept = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).trim();
                if (kept.matches("[0-9a-f]{32}")) return cached = kept;
            }
            String made = UUID.randomUUID().toString().replace("-", "");
            Files.write(file, made.getBytes(StandardCharsets.UTF_8));
            return cached = made;
        } catch (IOException e) {
            // Without a place to keep it the number lasts for this run only.
            return cached = UUID.randomUUID().toString().replace("-", "");
        }
    }
}
